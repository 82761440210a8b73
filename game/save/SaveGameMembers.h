#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "game/save/SaveGameData.h"

namespace stackfort {

// The save record's members in file order, with their kinds, so that the codec, the JSON
// tools and the migration all walk the same table.
class SaveGameMembers {
public:
    enum class Kind {
        IntList,
        BoolList,
        FloatArray,
        IntArray,
        Vector3List,
        QuaternionList,
        Int,
        Float,
        Bool
    };
    using Pointer =
        std::variant<SharedList<std::int32_t> SaveGameData::*, SharedList<bool> SaveGameData::*,
                     SharedList<float> SaveGameData::*, SharedList<SerializableVector3> SaveGameData::*,
                     SharedList<SerializableQuaternion> SaveGameData::*, std::int32_t SaveGameData::*,
                     float SaveGameData::*, bool SaveGameData::*>;
    struct Member {
        std::string_view name;
        Kind kind;
        Pointer pointer;
    };

    static constexpr std::size_t kCount = 48;
    // Which members a stored record holds, by member number.
    using Present = std::bitset<kCount>;
    static const std::array<Member, kCount>& All();
    static std::optional<std::size_t> IndexOf(std::string_view name);
    static std::string_view KindName(Kind kind);

    // Copies member `index` of `from` into `to`; lists are copied, never shared.
    static void CopyMember(std::size_t index, const SaveGameData& from, SaveGameData& to);
    // Copies into `to` every member `present` lacks, from `from`; returns how many. What
    // migrating a stored record means, for the boot and the command line alike.
    static std::size_t FillAbsent(const Present& present, const SaveGameData& from, SaveGameData& to);
    // A record whose lists are copies of `source`'s.
    static SaveGameData DeepCopy(const SaveGameData& source);
    // Whether two records hold the same values (lists compared by content, null only equal to null).
    static bool Equal(const SaveGameData& a, const SaveGameData& b);
    // The tower list of an area: prefix "turretCosts", "turretLevels" or "turretIncreases" and an
    // area 0-9. Returns the record's own list (a reference), or null for anything else.
    static SharedList<std::int32_t>* AreaList(SaveGameData& record, std::string_view prefix, int area);
};

}  // namespace stackfort
