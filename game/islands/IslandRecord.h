#pragma once
#include <cstddef>

#include "game/save/SaveGameData.h"

namespace stackfort {

// Makes the per-island members of the live save record long enough for the islands and tower
// slots of the scene. An edited or older save can hold fewer entries than the scene has islands
// or slots: each short member is logged as an error naming the member, its length and the
// island, and the missing entries are copied from the default record (or left at zero when the
// default record has none either). Entries the record already holds are never changed, and the
// default record (DataController::DefaultRecord) is only loaded when an entry is missing.
class IslandRecord {
public:
    // The members indexed by island (bridges, generators, spawners, bases) for islands
    // 0 to islandCount - 1.
    static void CompleteIslandMembers(SaveGameData& record, int islandCount);
    // The three tower lists of island `area` (0-9) for `slotCount` slots; false when the island
    // has no tower lists (an index outside 0-9).
    static bool CompleteTowerLists(SaveGameData& record, int area, std::size_t slotCount);
};

}  // namespace stackfort
