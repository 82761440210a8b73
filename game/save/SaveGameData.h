#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/save/SerializableQuaternion.h"
#include "game/save/SerializableVector3.h"

namespace stackfort {

// Lists of the save record are shared by reference: a component that reads a list keeps the
// record's own list, so its element changes are the record's. Null means "no list".
template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;

template <class T>
SharedList<T> MakeList(std::vector<T> items = {}) {
    return std::make_shared<std::vector<T>>(std::move(items));
}

// The persisted world: island and bridge unlocks, tower prices and levels, generators, the
// unlock rule's counters, the island reached, experience and upgrade levels. Copying the record
// copies the list references, not the lists. Members are in file order; their numbers drive the
// migration of older save files (see SaveGameMembers).
struct SaveGameData {
    SharedList<std::int32_t> playerUpgradeLevels;  // 0
    SharedList<bool> areaUnlocked;
    SharedList<std::int32_t> areaCosts;
    SharedList<std::int32_t> turretCosts0;
    SharedList<std::int32_t> turretLevels0;
    SharedList<std::int32_t> turretIncreases0;  // 5
    SharedList<std::int32_t> turretCosts1;
    SharedList<std::int32_t> turretLevels1;
    SharedList<std::int32_t> turretIncreases1;
    SharedList<std::int32_t> turretCosts2;
    SharedList<std::int32_t> turretLevels2;  // 10
    SharedList<std::int32_t> turretIncreases2;
    SharedList<std::int32_t> turretCosts3;
    SharedList<std::int32_t> turretLevels3;
    SharedList<std::int32_t> turretIncreases3;
    SharedList<std::int32_t> turretCosts4;  // 15
    SharedList<std::int32_t> turretLevels4;
    SharedList<std::int32_t> turretIncreases4;
    SharedList<std::int32_t> bridgeCosts;
    SharedList<bool> bridgeUnlocked;
    SharedList<float> moneySpawnRate;        // 20, a fixed-size array in the file
    SharedList<std::int32_t> maxMoneyStack;  // a fixed-size array in the file
    SharedList<bool> spawnersEnabled;
    float mainCounter = 0.0f;
    bool bridgeAffordable = false;
    bool timerStarted = false;  // 25
    SharedList<bool> baseBroken;
    SharedList<std::int32_t> baseRepairCosts;
    SharedList<std::int32_t> baseRepairCounter;
    SharedList<std::int32_t> turretCosts5;
    SharedList<std::int32_t> turretLevels5;  // 30
    SharedList<std::int32_t> turretIncreases5;
    SharedList<std::int32_t> turretCosts6;
    SharedList<std::int32_t> turretLevels6;
    SharedList<std::int32_t> turretIncreases6;
    SharedList<std::int32_t> turretCosts7;  // 35
    SharedList<std::int32_t> turretLevels7;
    SharedList<std::int32_t> turretIncreases7;
    SharedList<std::int32_t> turretCosts8;
    SharedList<std::int32_t> turretLevels8;
    SharedList<std::int32_t> turretIncreases8;  // 40
    SharedList<std::int32_t> turretCosts9;
    SharedList<std::int32_t> turretLevels9;
    SharedList<std::int32_t> turretIncreases9;
    SharedList<SerializableVector3> brokenPartPositions;
    SharedList<SerializableQuaternion> brokenPartRotations;  // 45
    std::int32_t lastIslandIndex = 0;
    float exp = 0.0f;  // 47
};

}  // namespace stackfort
