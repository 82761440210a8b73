/*
 * Connects the parts of one island with its entries in the save record. OnCreate collects the
 * parts, SetStart hands them their saved values, and the save methods take changes back from the
 * slots and the bridge and write the record out. RecordCovers runs before the per-island lists are
 * indexed, because it lengthens them where needed. After SetStart the turret lists are shared with
 * the record, so the slot save methods depend on it having run. While the component is enabled,
 * the spawn-check event applies the spawner settings again.
 */
#include "game/islands/AreaController.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/islands/Bridge.h"
#include "game/islands/IslandEnemySpawner.h"
#include "game/islands/IslandGenerator.h"
#include "game/islands/IslandRecord.h"
#include "game/islands/TestingManager.h"
#include "game/islands/TowerSlot.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

namespace {
// Element i of a per-island list that IslandRecord has made long enough.
template <class T>
decltype(auto) Entry(const SharedList<T>& list, int i) {
    // There is no range check, so RecordCovers must have succeeded first. Returning decltype(auto)
    // passes on exactly what the list's operator[] gives, which lets SaveBridgeData and
    // UnlockBridge assign through the result into the record.
    return (*list)[static_cast<std::size_t>(i)];
}
}  // namespace

void AreaController::Describe(engine::TypeBuilder<AreaController>& t) {
    t.Field("index", &AreaController::index);
    t.ReadOnly<int>("turretCount",
                    [](const AreaController& a) { return static_cast<int>(a.turrets.size()); });
    t.ReadOnly<bool>("hasBridge", [](const AreaController& a) { return a.bridge != nullptr; });
    t.ReadOnly<bool>("hasMoneySpawner", [](const AreaController& a) { return a.moneySpawner != nullptr; });
    t.Operation("CheckSpawn", &AreaController::CheckSpawn);
}

void AreaController::OnCreate() {
    turrets = Object().GetComponentsInChildren<TowerSlot>();
    // The position after sorting becomes the slot number used in the saved cost and level lists.
    // Reordering the slots in the scene would therefore give a slot another one's saved price.
    // Slots with equal sibling indices keep the order in which they were found.
    std::stable_sort(turrets.begin(), turrets.end(),
                     [](const TowerSlot* a, const TowerSlot* b) { return SortBySiblingIndex(*a, *b) < 0; });
    bridge = GetComponentInChildren<Bridge>();
    enemySpawners = Object().GetComponentsInChildren<IslandEnemySpawner>();
    moneySpawners_ = Object().GetComponentsInChildren<IslandGenerator>();
    moneySpawner = moneySpawners_.empty() ? nullptr : moneySpawners_.front();
}

void AreaController::OnEnable() {
    // `this` serves as the key, so OnDisable can remove this entry again. The callback holds the
    // raw pointer and must not outlive the component.
    EventManager::CheckForSpawn.Add(this, [this] { CheckSpawn(); });
}

void AreaController::OnDisable() {
    EventManager::CheckForSpawn.Remove(this);
}

int AreaController::SortBySiblingIndex(const TowerSlot& a, const TowerSlot& b) {
    const auto left = static_cast<int>(a.SlotObject().GetTransform().SiblingIndex());
    const auto right = static_cast<int>(b.SlotObject().GetTransform().SiblingIndex());
    return left - right;
}

bool AreaController::RecordCovers(bool withTowerLists) const {
    if (index < 0) {
        engine::Log::Error("island '" + Object().Path() + "' has index " + std::to_string(index) +
                           ", which has no entries in the save record; it is left as authored");
        return false;
    }
    // The second argument is a length, not an index: island 3 needs at least 4 entries.
    IslandRecord::CompleteIslandMembers(DataController::gameData, index + 1);
    // The tower lists are completed even for an island without slots; the last condition only
    // keeps the error quiet there. A failure still returns true, so the bridge and the spawners of
    // such an island go on working and only its towers are left out.
    if (withTowerLists &&
        !IslandRecord::CompleteTowerLists(DataController::gameData, index, turrets.size()) &&
        !turrets.empty()) {
        engine::Log::Error("island '" + Object().Path() + "' has index " + std::to_string(index) +
                           ": the save record has tower lists for islands 0 to 9 only, so its " +
                           std::to_string(turrets.size()) + " tower slots are not set up");
    }
    return true;
}

void AreaController::SetStart() {
    if (!RecordCovers(true)) {
        return;
    }
    SaveGameData& record = DataController::gameData;
    SharedList<std::int32_t>* costs = SaveGameMembers::AreaList(record, "turretCosts", index);
    SharedList<std::int32_t>* levels = SaveGameMembers::AreaList(record, "turretLevels", index);
    if (costs != nullptr && levels != nullptr) {
        turretCosts = *costs;
        turretLevels = *levels;
        // Indexing both lists by p relies on CompleteTowerLists having made them at least as long
        // as `turrets`. Each slot gets its values and its island before its own SetStart runs.
        for (std::size_t p = 0; p < turrets.size(); ++p) {
            turrets[p]->SetSlot((*turretCosts)[p], (*turretLevels)[p], static_cast<int>(p), this);
            turrets[p]->SetStart();
        }
    }
    if (bridge != nullptr) {
        // These three must be set before SetStartValues, which finds the island's index through
        // _area and builds the price label from cost.
        bridge->cost = Entry(record.bridgeCosts, index);
        bridge->isUnlocked = Entry(record.bridgeUnlocked, index);
        bridge->_area = this;
        bridge->SetStartValues();
    }
    if (moneySpawner != nullptr) {
        moneySpawner->SetArea(this);
        moneySpawner->SetStart();
    }
}

void AreaController::SaveMyCost(int slotIndex, int cost) {
    ENGINE_ASSERT(turretCosts && slotIndex >= 0 && static_cast<std::size_t>(slotIndex) < turretCosts->size(),
                  "SaveMyCost for a slot the island's cost list does not hold");
    // The test is repeated after the assertion, so that if execution goes on, a bad slot number or
    // a call before SetStart writes nothing.
    if (!turretCosts || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= turretCosts->size()) {
        return;
    }
    (*turretCosts)[static_cast<std::size_t>(slotIndex)] = cost;
    SaveTurretValues();
}

void AreaController::SaveMyLevel(int slotIndex, int level) {
    ENGINE_ASSERT(
        turretLevels && slotIndex >= 0 && static_cast<std::size_t>(slotIndex) < turretLevels->size(),
        "SaveMyLevel for a slot the island's level list does not hold");
    if (!turretLevels || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= turretLevels->size()) {
        return;
    }
    (*turretLevels)[static_cast<std::size_t>(slotIndex)] = level;
    SaveTurretValues();
}

void AreaController::SaveTurretValues() {
    SaveGameData& record = DataController::gameData;
    // The lists are the record's own, unless something replaced a member since set-up.
    if (SharedList<std::int32_t>* costs = SaveGameMembers::AreaList(record, "turretCosts", index)) {
        *costs = turretCosts;
    }
    if (SharedList<std::int32_t>* levels = SaveGameMembers::AreaList(record, "turretLevels", index)) {
        *levels = turretLevels;
    }
    DataController::Save();
}

void AreaController::SaveBridgeData(int cost) {
    if (!RecordCovers(false)) {
        return;
    }
    Entry(DataController::gameData.bridgeCosts, index) = cost;
    DataController::Save();
}

void AreaController::UnlockBridge() {
    if (!RecordCovers(false)) {
        return;
    }
    auto&& unlocked = Entry(DataController::gameData.bridgeUnlocked, index);
    // Bridge::Unlock also comes through here when a saved open bridge is restored at start.
    // Returning early keeps that from saving again and from counting as a new unlock.
    if (unlocked) {
        return;
    }
    unlocked = true;
    DataController::Save();
    if (TestingManager::instance != nullptr) {
        TestingManager::instance->NewIslandUnlocked();
    }
}

void AreaController::CheckSpawn() {
    SetEnemySpawners();
    SetMoneySpawners();
}

void AreaController::SetEnemySpawners() {
    // The empty test comes first, so an island without enemy spawners neither touches the record
    // nor logs an error for a negative index.
    if (enemySpawners.empty() || !RecordCovers(false)) {
        return;
    }
    const bool canISpawn = Entry(DataController::gameData.spawnersEnabled, index);
    for (IslandEnemySpawner* spawner : enemySpawners) {
        spawner->SetSpawning(standartEnemy, strongerEnemy, canISpawn, this);
        spawner->SetStart();
    }
}

void AreaController::SetMoneySpawners() {
    if (moneySpawners_.empty() || !RecordCovers(false)) {
        return;
    }
    const SaveGameData& record = DataController::gameData;
    // Covers each generator found, not just the one in moneySpawner. The enabled flag is the same
    // record entry that SetEnemySpawners uses, so it switches both kinds together.
    for (IslandGenerator* generator : moneySpawners_) {
        generator->SetProduction(Entry(record.moneySpawnRate, index), Entry(record.spawnersEnabled, index),
                                 Entry(record.maxMoneyStack, index));
    }
}

}  // namespace stackfort
