/*
 * Reacts to a crossing by updating the live save record and, on the first crossing after the
 * bridge opened, having the island run its spawn check. The index set through SetMyIndex selects
 * both the record entries and the island, so it is checked against all of them first.
 */
#include "game/islands/IslandPassChecher.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"

namespace stackfort {

void IslandPassChecher::Describe(engine::TypeBuilder<IslandPassChecher>& t) {
    t.ReadOnly<int>("areaIndex", [](const IslandPassChecher& c) { return c.areaIndex_; });
}

void IslandPassChecher::OnTriggerEnter(engine::Collider& /*other*/) {
    SaveGameData& record = DataController::gameData;
    const auto i = static_cast<std::size_t>(areaIndex_);
    const EnvironmentController* islands = EnvironmentController::instance;
    // The negative test is needed because the cast turns -1 into a huge unsigned number.
    if (areaIndex_ < 0 || islands == nullptr || i >= islands->_areas.size() || !record.bridgeUnlocked ||
        !record.spawnersEnabled || i >= record.bridgeUnlocked->size() ||
        i >= record.spawnersEnabled->size()) {
        engine::Log::Error(
            "pass checker '" + Object().Path() + "' names island " + std::to_string(areaIndex_) +
            ", which the island list or the save record does not hold; the crossing is ignored");
        return;
    }
    // The flag stays set in the record, so later crossings skip the spawn check.
    if ((*record.bridgeUnlocked)[i] && !(*record.spawnersEnabled)[i]) {
        (*record.spawnersEnabled)[i] = true;
        islands->_areas[i]->CheckSpawn();
        DataController::Save();
    }
    record.lastIslandIndex = areaIndex_;
    DataController::Save();
}

}  // namespace stackfort
