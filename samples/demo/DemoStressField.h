#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "samples/demo/StressVolley.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace samples {

// Render-stress scene builder: at start it fills a field with copies of prototypes (inactive
// objects of the scene): bills in stacks and loose piles, towers in a grid, and enemies that walk
// back and forth along lanes between the towers (a DemoPatrol each); towers and enemies are the
// children of `towerKinds` and `enemyKinds` in turn, so that kinds and levels mix. Every frame
// the towers fire at the nearest enemy (StressVolley): the tower made from the i-th child of
// `towerKinds` shoots copies of the i-th child of `projectileKinds` (in turn when there are
// fewer), one pool per child. Placement jitter comes from the engine's Random, so a seeded run
// builds the same field.
//
// The field runs from z = 0 to fieldLength, x within +-fieldHalfWidth; lanes split the width
// evenly, towers stand between and beside the lanes, stacks line the near edge.
class DemoStressField : public engine::ComponentOf<DemoStressField> {
public:
    static constexpr const char* kTypeName = "DemoStressField";
    static void Describe(engine::TypeBuilder<DemoStressField>& t);

    engine::SceneObject* bill = nullptr;
    // Its children are the enemy prototypes.
    engine::SceneObject* enemyKinds = nullptr;
    // Its children are the tower prototypes.
    engine::SceneObject* towerKinds = nullptr;
    // Its children are the projectile prototypes, matched to towerKinds by position.
    engine::SceneObject* projectileKinds = nullptr;
    // A world label (a world-space canvas), shown over the towers and then over the piles.
    engine::SceneObject* label = nullptr;
    int billStacks = 20;
    int billsPerStack = 10;
    int billPiles = 10;
    int billsPerPile = 20;
    int towers = 30;
    int enemies = 200;
    int labels = 40;
    int lanes = 5;
    float enemySpeed = 2.0f;
    float fieldHalfWidth = 11.0f;
    float fieldLength = 34.0f;
    // The pooled projectiles, shared out evenly among the projectile kinds.
    int projectiles = 126;
    float shotInterval = 0.8f;
    float projectileSpeed = 12.0f;
    // Where above a tower's foot its shots start.
    float muzzleHeight = 2.6f;

    void OnStart() override;
    void OnUpdate() override;
    // Copies made so far, for tests and the log.
    int Spawned() const { return spawned_; }
    const StressVolley& Volley() const { return volley_; }

private:
    engine::SceneObject* Spawn(const engine::SceneObject& prototype, engine::Vec3 position, float yawDegrees);
    void BuildBills();
    void BuildTowers();
    void BuildEnemies();
    void BuildLabels();
    void BuildVolley();

    int spawned_ = 0;
    std::vector<engine::Vec3> labelSpots_;
    std::vector<StressVolley::Shooter> shooters_;
    std::vector<engine::SceneObject*> walkers_;
    StressVolley volley_;
};

}  // namespace samples
