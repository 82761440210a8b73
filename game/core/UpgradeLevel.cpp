/*
 * Reads one upgrade level from the shared save record and turns missing or negative entries into
 * 0, so callers can scale by it directly.
 */
#include "game/core/UpgradeLevel.h"

#include <string>

#include "engine/services/Log.h"
#include "game/core/DataController.h"

namespace stackfort {

int UpgradeLevel::Read(std::size_t index, std::string_view reader, std::string_view upgrade) {
    const auto& levels = DataController::gameData.playerUpgradeLevels;
    // The list pointer is tested before its size because the record may hold no list at all; with
    // three entries, index 3 already falls back to 0.
    if (!levels || levels->size() <= index) {
        engine::Log::Warning(std::string(reader) + ": the save record has no " + std::string(upgrade) +
                             " upgrade level (playerUpgradeLevels[" + std::to_string(index) + "]); using 0");
        return 0;
    }
    const int level = (*levels)[index];
    if (level < 0) {
        engine::Log::Warning(std::string(reader) + ": " + std::string(upgrade) + " upgrade level " +
                             std::to_string(level) + " in the save record is negative; using 0");
        return 0;
    }
    return level;
}

}  // namespace stackfort
