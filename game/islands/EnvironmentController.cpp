/*
 * Collects the scene's islands, then prepares the save record and starts each island from it.
 * OnCreate fills the island list and publishes the instance; OnStart loads the enemy templates,
 * lengthens the record's lists, sets up the islands in list order and finally places the
 * character. The live save record in DataController is shared state here: OnStart and LastIsland
 * may both change it.
 */
#include "game/islands/EnvironmentController.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/services/Log.h"
#include "game/core/CharacterControl.h"
#include "game/core/DataController.h"
#include "game/core/LevelAssetCreate.h"
#include "game/islands/AreaController.h"
#include "game/islands/IslandGenerator.h"
#include "game/islands/IslandRecord.h"

namespace stackfort {

EnvironmentController* EnvironmentController::instance = nullptr;

void EnvironmentController::Describe(engine::TypeBuilder<EnvironmentController>& t) {
    t.ReadOnly<int>("areaCount",
                    [](const EnvironmentController& e) { return static_cast<int>(e._areas.size()); });
}

void EnvironmentController::OnCreate() {
    instance = this;
    _areas = Object().GetComponentsInChildren<AreaController>();
}

void EnvironmentController::OnDestroy() {
    // Clears the pointer only while it still names this object, so a controller created later
    // stays registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void EnvironmentController::OnStart() {
    levelAsset_ = engine::Resources::LoadAsset<LevelAssetCreate>("Scriptables/LevelAsset");
    if (levelAsset_ == nullptr) {
        engine::Log::Error(
            "EnvironmentController: the level asset \"Scriptables/LevelAsset\" did not load; "
            "the islands get no enemy templates");
        // A default-constructed asset takes the place of the missing one, so the reads of
        // levelAsset_ below always have an object.
        levelAsset_ = std::make_shared<const LevelAssetCreate>();
    }
    SaveGameData& record = DataController::gameData;
    int islandCount = static_cast<int>(_areas.size());
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        const AreaController& area = *_areas[i];
        // Covers the highest index as well as the list length: three islands of which one has
        // index 4 need 5 entries, not 3.
        islandCount = std::max(islandCount, area.index + 1);
        if (area.index != static_cast<int>(i)) {
            engine::Log::Warning("island '" + area.Object().Path() + "' is at position " + std::to_string(i) +
                                 " of the island list but has index " + std::to_string(area.index));
        }
    }
    // Once for the whole list, so that a short member is reported once.
    IslandRecord::CompleteIslandMembers(record, islandCount);
    // Taken only after the completion, which creates a list where the record held none.
    areaUnlocked_ = record.areaUnlocked;
    areaCosts_ = record.areaCosts;

    const std::size_t enemyEntries =
        std::min(levelAsset_->standartEnemies.size(), levelAsset_->strongerEnemies.size());
    if (enemyEntries < _areas.size()) {
        engine::Log::Info("EnvironmentController: the level asset has enemy templates for " +
                          std::to_string(enemyEntries) + " of the " + std::to_string(_areas.size()) +
                          " islands");
    }
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        AreaController& area = *_areas[i];
        // Templates go by list position, and a position past the end of a template list gets an
        // empty reference. Both are assigned before SetStart, so an island has them when it sets
        // itself up.
        area.standartEnemy =
            i < levelAsset_->standartEnemies.size() ? levelAsset_->standartEnemies[i] : engine::TemplateRef{};
        area.strongerEnemy =
            i < levelAsset_->strongerEnemies.size() ? levelAsset_->strongerEnemies[i] : engine::TemplateRef{};
        area.SetStart();
    }
    if (!_areas.empty()) {
        PlaceCharacter(LastIsland());
    }
}

int EnvironmentController::LastIsland() const {
    // A reference into the live record, so the corrected index below is written back there; this
    // method does not save it.
    std::int32_t& last = DataController::gameData.lastIslandIndex;
    const int count = static_cast<int>(_areas.size());
    if (last >= 0 && last < count) {
        return last;
    }
    // Needs at least one island, since the upper bound would otherwise be -1; OnStart checks that
    // before calling. With 4 islands, 7 becomes 3 and -2 becomes 0.
    const int clamped = std::clamp(last, 0, count - 1);
    engine::Log::Warning("save record: lastIslandIndex " + std::to_string(last) +
                         " names no island (there are " + std::to_string(count) +
                         "); the character starts on island " + std::to_string(clamped));
    last = clamped;
    return clamped;
}

void EnvironmentController::PlaceCharacter(int island) const {
    const AreaController& area = *_areas[static_cast<std::size_t>(island)];
    if (area.moneySpawner == nullptr) {
        engine::Log::Warning("island '" + area.Object().Path() +
                             "' has no generator; the character stays where it was authored");
        return;
    }
    if (CharacterControl::instance == nullptr) {
        engine::Log::Warning("EnvironmentController: no character in the scene to place");
        return;
    }
    CharacterControl::instance->SetMyPos(area.moneySpawner->GeneratorPosition() + kStartOffset);
}

Bridge* EnvironmentController::CurrentBridge() const {
    const SharedList<bool>& unlocked = DataController::gameData.bridgeUnlocked;
    // The number of open bridges serves as the position of the next one: {true, true, false}
    // counts 2 and picks the island at position 2. A record without the list counts as 0.
    const auto opened =
        unlocked ? static_cast<std::size_t>(std::count(unlocked->begin(), unlocked->end(), true)) : 0;
    return opened < _areas.size() ? _areas[opened]->bridge : nullptr;
}

}  // namespace stackfort
