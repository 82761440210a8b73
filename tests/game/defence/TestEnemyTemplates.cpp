/*
 * Builds the JSON for two enemy templates that differ just in name and speed, and stores it with
 * two clips through the caller's asset root. A single builder makes both templates, so a layout
 * change reaches both.
 */
#include "tests/game/defence/TestEnemyTemplates.h"

#include <string>

#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {

namespace {
std::string EnemyTemplate(const std::string& name, float speed) {
    // `name` goes into the JSON unescaped, so it must hold no quotes or backslashes.
    // `std::to_string` writes 2.5 as 2.500000, which is still a valid JSON number.
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": 8,
  "components": [
    {"type": "Enemy", "fields": {"movementSpeed": )" +
           std::to_string(speed) + R"(}},
    {"type": "AnimationPlayer", "fields": {"states": [
      {"name": "Walk", "clip": "TestEnemies/Walk"}, {"name": "Die", "clip": "TestEnemies/Die"}]}},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "CapsuleCollider", "fields": {"isTrigger": true, "center": [0, 0.8, 0], "radius": 0.4, "height": 1.6}}
  ],
  "children": [
    {"name": "Model"},
    {"name": "Head"},
    {"name": "HitEffects", "children": [
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "looping": false}}]},
      {"name": "Puff", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "looping": false}}]}
    ]},
    {"name": "HpBar", "position": [0, 2, 0], "active": false, "children": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
       "children": [
        {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": "Filled"}}]}
      ]}
    ]}
  ]})";
}
// Both clip files share this body: one second long, with no tracks, so playing it moves nothing.
constexpr const char* kClip = R"({"length": 1.0, "loop": true, "tracks": []})";
}  // namespace

void TestEnemyTemplates::Write(GameAssetRoot& root) {
    // The keys get ".json" here, while loaders use the bare constant. The clip paths must match
    // those in the templates' "Walk" and "Die" states.
    root.Write(std::string(kOrdinary) + ".json", EnemyTemplate("Ordinary", kOrdinarySpeed))
        .Write(std::string(kStronger) + ".json", EnemyTemplate("Stronger", kStrongerSpeed))
        .Write("TestEnemies/Walk.json", kClip)
        .Write("TestEnemies/Die.json", kClip);
}

}  // namespace stackfort::test
