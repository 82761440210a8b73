#pragma once
#include <memory>
#include <string_view>

#include "engine/nrbf/ClassInfo.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

// How the save file describes the record: the game's library, the record class with its 48
// members in file order, the two value types and the generic list classes of each element type.
// The stream writer and the tests that check it against the generic codec share these.
class SaveGameLayout {
public:
    static constexpr std::string_view kLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kRecordClass = "SaveGameData";

    using Info = std::shared_ptr<const engine::nrbf::ClassInfo>;
    static const Info& Record();
    static const Info& Vector3();
    static const Info& Quaternion();
    // The run time's List`1 of the member's element type (_items, _size, _version); null for
    // members that are not lists.
    static const Info& ListOf(SaveGameMembers::Kind kind);

    static engine::nrbf::MemberType MemberTypeOf(SaveGameMembers::Kind kind);
};

}  // namespace stackfort
