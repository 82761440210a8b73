#pragma once
#include "engine/nrbf/Document.h"
#include "engine/nrbf/Result.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

// Maps a decoded stream onto the save record. The root must be a class named SaveGameData,
// from whatever library; members are matched by name, a missing one stays empty (no list, 0,
// false), an unknown one is ignored, and a member of another type is an error that names it.
// Lists give their first _size items. Members that refer to one list share it, as in the stream.
class SaveGameDocumentReader {
public:
    using Present = SaveGameMembers::Present;
    // `present`, when given, gets the members the stream holds, by member number.
    static engine::nrbf::Result<SaveGameData> Read(const engine::nrbf::Document& document,
                                                   Present* present = nullptr);
};

}  // namespace stackfort
