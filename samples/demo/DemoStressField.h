#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace samples {

// Render-stress scene builder: at start it fills a field with copies of three prototypes (inactive
// objects of the scene): bills in stacks and loose piles, towers in a grid, and enemies that walk
// back and forth along lanes between the towers (a DemoPatrol each). Placement jitter comes from
// the engine's Random, so a seeded run builds the same field.
//
// The field runs from z = 0 to fieldLength, x within +-fieldHalfWidth; lanes split the width
// evenly, towers stand between and beside the lanes, stacks line the near edge.
class DemoStressField : public engine::ComponentOf<DemoStressField> {
public:
    static constexpr const char* kTypeName = "DemoStressField";
    static void Describe(engine::TypeBuilder<DemoStressField>& t);

    engine::SceneObject* bill = nullptr;
    engine::SceneObject* enemy = nullptr;
    engine::SceneObject* tower = nullptr;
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

    void OnStart() override;
    // Copies made so far, for tests and the log.
    int Spawned() const { return spawned_; }

private:
    engine::SceneObject* Spawn(const engine::SceneObject& prototype, engine::Vec3 position, float yawDegrees);
    void BuildBills();
    void BuildTowers();
    void BuildEnemies();
    void BuildLabels();

    int spawned_ = 0;
    std::vector<engine::Vec3> labelSpots_;
};

}  // namespace samples
