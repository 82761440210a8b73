/*
 * Builds a small island scene in code, from plans, for the island tests. Slots, generators,
 * spawners and the character are recording components that store what the game code hands them, so
 * a test can read it back. The whole tree is put together first and given to the world in one go,
 * after which Step() advances it by single frames. The accessors find objects by position, so they
 * depend on the order in which the constructor adds children.
 */
#include "tests/game/islands/IslandWorld.h"

#include "engine/core/ObjectCloner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandPassChecher.h"

namespace stackfort::test {

// Keeps only the latest values; a second call overwrites the first.
void RecordingSlot::SetSlot(int c, int l, int i, AreaController* a) {
    cost = c;
    level = l;
    myIndex = i;
    area = a;
}

// Counts the calls besides keeping the latest values, so a repeated hand-out with equal settings
// still shows.
void RecordingGenerator::SetProduction(float rate, bool spawn, int stack) {
    ++productions;
    moneySpawnRate = rate;
    canISpawn = spawn;
    maxStack = stack;
}

engine::Vec3 RecordingGenerator::GeneratorPosition() const {
    return GetTransform().Position();
}

void RecordingSpawner::SetSpawning(const engine::TemplateRef& standart, const engine::TemplateRef& stronger,
                                   bool spawn, AreaController* a) {
    standartEnemy = standart.path;
    strongerEnemy = stronger.path;
    canISpawn = spawn;
    area = a;
}

// Keeps the history as well as moving the object, so a test can tell one placement from several
// that end in the same spot.
void RecordingCharacter::SetMyPos(engine::Vec3 position) {
    placements.push_back(position);
    GetTransform().SetPosition(position);
}

// Both overloads add to one list, which keeps the order of the calls; this one notes the target's
// path, the other a fixed phrase.
void RecordingCharacter::Tutorial(engine::SceneObject& target) {
    guidedTo.push_back(target.Path());
}

void RecordingCharacter::Tutorial(engine::Vec3 /*position*/) {
    guidedTo.emplace_back("a position");
}

void RecordingCharacter::OnDestroy() {
    // Clears the static pointer only if it still points here, so a character that has since taken
    // its place is not lost.
    if (instance == this) {
        instance = nullptr;
    }
}

namespace {
// The parent takes ownership; the returned reference is for further building.
engine::SceneObject& AddChild(engine::SceneObject& parent, const std::string& name) {
    return parent.AddChild(std::make_unique<engine::SceneObject>(name));
}
}  // namespace

IslandWorld::IslandWorld(const std::vector<IslandPlan>& plans) {
    auto root = std::make_unique<engine::SceneObject>("Islands");
    islands_ = &root->AddComponent<EnvironmentController>();
    for (const IslandPlan& plan : plans) {
        engine::SceneObject& island = AddChild(*root, "Island " + std::to_string(plan.index));
        // The index comes from the plan and may differ from the island's position in the list.
        island.AddComponent<AreaController>().index = plan.index;
        // Has to stay the island's first child, because Slot() reaches it through Child(0).
        engine::SceneObject& slots = AddChild(island, "Slots");
        for (const std::string& name : plan.slots) {
            AddChild(slots, name).AddComponent<RecordingSlot>();
        }
        // Added after the active slots, so that the active ones keep positions 0, 1, 2 and so on.
        for (const std::string& name : plan.inactiveSlots) {
            engine::SceneObject& slot = AddChild(slots, name);
            slot.AddComponent<RecordingSlot>();
            slot.SetActive(false);
        }
        if (plan.bridge) {
            engine::SceneObject& bridge = AddChild(island, "Bridge");
            Bridge& component = bridge.AddComponent<Bridge>();
            if (const engine::SceneObject* label = engine::Resources::LoadTemplate("Prefabs/Label")) {
                bridge.AddChild(engine::ObjectCloner::Clone(*label));
            } else {
                AddChild(bridge, "Label (the template did not load)");
            }
            AddChild(bridge, Bridge::kBarrierName);
            engine::SceneObject& segment = AddChild(island, "Segment");
            component.bridgeMeshes.push_back(&segment.AddComponent<BridgeMeshes>());
            // The leaves become children 0 and 1 and the checker child 2, and tests address them
            // by these numbers.
            for (const char* part : {"Leaf L", "Leaf R"}) {
                AddChild(segment, part).GetTransform().SetLocalEulerAngles(kTurnedAway);
            }
            AddChild(segment, "Checker").AddComponent<IslandPassChecher>();
        }
        engine::SceneObject& generator = AddChild(island, "Generator");
        generator.GetTransform().SetLocalPosition(plan.generator);
        generator.AddComponent<RecordingGenerator>();
        for (int i = 0; i < plan.spawners; ++i) {
            AddChild(island, "Spawner " + std::to_string(i)).AddComponent<RecordingSpawner>();
        }
    }
    auto character = std::make_unique<engine::SceneObject>("Character");
    character_ = &character->AddComponent<RecordingCharacter>();
    std::vector<std::unique_ptr<engine::SceneObject>> scene;
    // Only ownership moves here; the objects stay where they are, so islands_ and character_
    // remain valid.
    scene.push_back(std::move(root));
    scene.push_back(std::move(character));
    world_.AdoptScene(std::move(scene));
}

IslandWorld::~IslandWorld() {
    // Runs before the members are destroyed, so the scene is taken down while the world is still
    // whole.
    world_.UnloadScene();
}

void IslandWorld::Step() {
    // One frame at 60 per second, so 30 steps make half a second.
    world_.Step(1.0 / 60.0);
}

// Takes the place in the controller's list, not the island's index; at() throws if it is out of
// range.
AreaController& IslandWorld::Area(std::size_t position) const {
    return *islands_->_areas.at(position);
}

RecordingSlot& IslandWorld::Slot(std::size_t island, std::size_t slotPosition) const {
    return *Area(island).Object().Child(0).Child(slotPosition).GetComponent<RecordingSlot>();
}

RecordingGenerator& IslandWorld::Generator(std::size_t island) const {
    return *Area(island).Object().GetComponentInChildren<RecordingGenerator>();
}

RecordingSpawner& IslandWorld::Spawner(std::size_t island) const {
    return *Area(island).Object().GetComponentInChildren<RecordingSpawner>();
}

// Dereferences the island's bridge, so it is meant only for plans that have one.
Bridge& IslandWorld::BridgeOf(std::size_t island) const {
    return *Area(island).bridge;
}

std::vector<IslandPlan> IslandWorld::Chain(const std::vector<int>& slotCounts) {
    std::vector<IslandPlan> plans;
    for (std::size_t i = 0; i < slotCounts.size(); ++i) {
        IslandPlan plan;
        plan.index = static_cast<int>(i);
        for (int s = 0; s < slotCounts[i]; ++s) {
            plan.slots.push_back("Slot " + std::to_string(s));
        }
        // Spaces the generators 20 apart along z: island 3 gets (1, 0, 60), so each island has its
        // own spot to check placements against.
        plan.generator = engine::Vec3(1.0f, 0.0f, 20.0f * static_cast<float>(i));
        plans.push_back(plan);
    }
    return plans;
}

}  // namespace stackfort::test
