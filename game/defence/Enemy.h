#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class AnimationPlayer;
class Image;
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

class EnemySpawner;

// An enemy: it walks its spawner's path at constant speed towards the island's base, turning to
// face each next point, with a hit-point bar above it. Hits lower its hit points; at zero it
// dies, grants experience, drops bills, sinks and is handed back to its spawner. One that
// reaches the end of the path alive takes one hit point off the base and is handed back at once.
//
// Layout it relies on: the object carries an AnimationPlayer with the states "Walk" and "Die"
// and one collider; child 2 holds the two hit effects (each a ParticleSystem) as its children 0
// and 1; child 3 is the bar, whose first child has the fill Image as its second child.
class Enemy : public engine::ComponentOf<Enemy> {
public:
    static constexpr const char* kTypeName = "Enemy";
    static void Describe(engine::TypeBuilder<Enemy>& t);

    static constexpr int kPathResolution = 5;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kBarSeconds = 1.0f;
    static constexpr float kSinkDelay = 2.0f;
    static constexpr float kSinkSeconds = 1.0f;
    static constexpr float kSinkHeight = -2.0f;
    // The bar looks at this world z, so that it faces the camera from any heading.
    static constexpr float kBarAimZ = -1.0f;
    static constexpr float kDropHeight = 1.0f;
    static constexpr float kDropImpulse = 1.5f;
    static constexpr engine::Vec3 kDropScatter{1.0f, -0.5f, 1.0f};

    EnemySpawner* _spawner = nullptr;
    int hp = 1;
    bool isBoss = false;
    bool isDead = false;
    // World units per second.
    float movementSpeed = 2.5f;

    // Starts the walk from the first point through all of `path`; at its end the base is hit.
    void Move(const std::vector<engine::Vec3>& path);
    // Turns towards the point after `index`, reached now.
    void WpChange(int index);
    // One hit: 1, or the sword level plus 1 for a sword. Ignored once dead.
    void Damage(bool isSword);
    void Die(bool isSword);
    // Plays one of the two hit effects.
    void ParticleHit();
    // One bill on island 0, two elsewhere, one more for a stronger enemy.
    void DropMoney();
    // The enemy arrived: one hit point off its spawner's base, then handed back.
    void DamagePlayerBase();
    // Stops walking and turning and goes back to its spawner.
    void GoBackToPool();
    // Stops the walk and the turn.
    void KillTweens();
    // Animates the bar from `hp` to `hp` - `damage` against the hit points the walk began with.
    void SetHpBar(int hp, int damage);
    // Aims the bar along world -z.
    void HpBarRotate();

    int StartHp() const { return startHp_; }
    const std::vector<engine::Vec3>& Path() const { return arr_; }
    engine::SceneObject* HpBar() const { return hpBarParent_; }
    engine::Image* HpBarImage() const { return hpBarImage_; }
    bool IsWalking() const { return moveTweener_.IsActive(); }

    void OnCreate() override;

private:
    // The island of the spawner; 0 without one.
    int IslandIndex() const;
    int SwordDamage() const;

    engine::TweenHandle moveTweener_;
    engine::TweenHandle lookatTweener_;
    engine::TweenHandle hpbarTweener_;
    engine::TweenHandle hpBarRotateTweener_;
    engine::TweenHandle sinkTweener_;
    engine::AnimationPlayer* animator_ = nullptr;
    std::vector<engine::Vec3> arr_;
    engine::Image* hpBarImage_ = nullptr;
    int startHp_ = 0;
    engine::SceneObject* hpBarParent_ = nullptr;
};

}  // namespace stackfort
