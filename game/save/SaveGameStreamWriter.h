#pragma once
#include <cstdint>
#include <vector>

#include "game/save/SaveGameData.h"

namespace stackfort {

// Writes the save record straight to the bytes the platform's binary formatter produces for it,
// without building a document first: a save happens after every bill paid, so it has to be
// cheap. The layout is the generic writer's (object ids, class records described once, list
// items after all lists, value types inline) for a record whose lists were filled one Add at a
// time: capacity 0, then 4, doubling; one change per item; empty lists of one element type
// share one empty array. Members that hold the same list are written as one list.
class SaveGameStreamWriter {
public:
    // Replaces the contents of `out`, keeping its capacity for the next save.
    static void Write(const SaveGameData& record, std::vector<std::uint8_t>& out);
};

}  // namespace stackfort
