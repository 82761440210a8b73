#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeBuilderFwd.h"
#include "game/save/SaveGameData.h"

namespace stackfort {

class Bridge;
class IslandEnemySpawner;
class IslandGenerator;
class TowerSlot;

// One island: it finds its tower slots, its bridge (its way in), its enemy paths and its money
// generator among its active descendants when created, sets them up from the save record, writes
// their changes back and re-applies the spawner settings on every spawn check.
//
// `index` is the island's position in the island list and its index into every per-island member
// of the save record. The tower slots are numbered by their order among their siblings, so they
// are expected to share one parent, in slot order.
class AreaController : public engine::ComponentOf<AreaController> {
public:
    static constexpr const char* kTypeName = "AreaController";
    static void Describe(engine::TypeBuilder<AreaController>& t);

    int index = 0;
    // In slot order.
    std::vector<TowerSlot*> turrets;
    // The save record's own lists "turretCosts" + index and "turretLevels" + index, from SetStart:
    // remaining price and level per slot.
    SharedList<std::int32_t> turretCosts;
    SharedList<std::int32_t> turretLevels;
    engine::TemplateRef standartEnemy;
    engine::TemplateRef strongerEnemy;
    Bridge* bridge = nullptr;
    std::vector<IslandEnemySpawner*> enemySpawners;
    // The island's generator: the first one found.
    IslandGenerator* moneySpawner = nullptr;

    // Sets up the tower slots, the bridge and the generator from the save record.
    void SetStart();
    void SaveMyCost(int slotIndex, int cost);
    void SaveMyLevel(int slotIndex, int level);
    void SaveTurretValues();
    void SaveBridgeData(int cost);
    // Records the island's bridge as open and starts the unlock rule's count for the next bridge;
    // does nothing when the record already holds it open.
    void UnlockBridge();
    // Configures and starts the enemy spawners and the generators from the save record.
    void CheckSpawn();
    void SetEnemySpawners();
    void SetMoneySpawners();
    static int SortBySiblingIndex(const TowerSlot& a, const TowerSlot& b);

    const std::vector<IslandGenerator*>& MoneySpawners() const { return moneySpawners_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The record's per-island members reach this island's index (and its tower lists its
    // slots); false for an index that has no entries at all.
    bool RecordCovers(bool withTowerLists) const;

    std::vector<IslandGenerator*> moneySpawners_;
};

}  // namespace stackfort
