#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/core/CharacterControl.h"
#include "game/islands/IslandEnemySpawner.h"
#include "game/islands/IslandGenerator.h"
#include "game/islands/TowerSlot.h"

namespace stackfort {
class AreaController;
class Bridge;
class EnvironmentController;
}  // namespace stackfort

namespace stackfort::test {

// Stand-ins for the parts an island sets up, recording what they were told.
class RecordingSlot : public engine::ComponentOf<RecordingSlot>, public TowerSlot {
public:
    static constexpr const char* kTypeName = "RecordingSlot";
    int cost = -1;
    int level = -1;
    int myIndex = -1;
    AreaController* area = nullptr;
    int starts = 0;
    void SetSlot(int c, int l, int i, AreaController* a) override;
    void SetStart() override { ++starts; }
    engine::SceneObject& SlotObject() const override { return Object(); }
};

class RecordingGenerator : public engine::ComponentOf<RecordingGenerator>, public IslandGenerator {
public:
    static constexpr const char* kTypeName = "RecordingGenerator";
    AreaController* area = nullptr;
    int starts = 0;
    int productions = 0;
    float moneySpawnRate = -1.0f;
    bool canISpawn = true;
    int maxStack = -1;
    void SetArea(AreaController* a) override { area = a; }
    void SetStart() override { ++starts; }
    void SetProduction(float rate, bool spawn, int stack) override;
    engine::Vec3 GeneratorPosition() const override;
};

class RecordingSpawner : public engine::ComponentOf<RecordingSpawner>, public IslandEnemySpawner {
public:
    static constexpr const char* kTypeName = "RecordingSpawner";
    std::string standartEnemy;
    std::string strongerEnemy;
    bool canISpawn = true;
    AreaController* area = nullptr;
    int starts = 0;
    void SetSpawning(const engine::TemplateRef& standart, const engine::TemplateRef& stronger, bool spawn,
                     AreaController* a) override;
    void SetStart() override { ++starts; }
};

class RecordingCharacter : public engine::ComponentOf<RecordingCharacter>, public CharacterControl {
public:
    static constexpr const char* kTypeName = "RecordingCharacter";
    std::vector<engine::Vec3> placements;
    std::vector<std::string> guidedTo;
    void SetMyPos(engine::Vec3 position) override;
    void Tutorial(engine::SceneObject& target) override;
    void Tutorial(engine::Vec3 position) override;
    void OnCreate() override { instance = this; }
    void OnDestroy() override;
};

// How the moving parts of a bridge segment are authored, away from rest.
inline constexpr engine::Vec3 kTurnedAway{0.0f, 0.0f, 80.0f};

// One island of a fixture world. Slots are made as siblings under "Slots", in the order given.
struct IslandPlan {
    int index = 0;
    std::vector<std::string> slots;
    // Slots authored inactive: not part of the island.
    std::vector<std::string> inactiveSlots;
    engine::Vec3 generator{0.0f};
    bool bridge = true;
    int spawners = 1;
};

// A small world laid out as the game scene is: "Islands" (the island list) holding one object per
// island, each with its slots, bridge ("Bridge" with the shipped label and "Barrier", and one segment),
// generator and spawners; and a character. The whole tree is taken in at once, as a scene load does, and one
// frame runs the set-up.
class IslandWorld {
public:
    explicit IslandWorld(const std::vector<IslandPlan>& plans);
    ~IslandWorld();

    EnvironmentController& Islands() const { return *islands_; }
    AreaController& Area(std::size_t position) const;
    RecordingSlot& Slot(std::size_t island, std::size_t slotPosition) const;
    RecordingGenerator& Generator(std::size_t island) const;
    RecordingSpawner& Spawner(std::size_t island) const;
    Bridge& BridgeOf(std::size_t island) const;
    RecordingCharacter& Character() const { return *character_; }
    engine::World& GetWorld() { return world_; }
    // Runs one frame (the set-up, on the first).
    void Step();

    // Island plans numbered 0..n-1 with the slot counts given and generators 20 units apart.
    static std::vector<IslandPlan> Chain(const std::vector<int>& slotCounts);

private:
    engine::World world_;
    EnvironmentController* islands_ = nullptr;
    RecordingCharacter* character_ = nullptr;
};

}  // namespace stackfort::test
