/*
 * Holds the one table that ties each save member's name and kind to its field in SaveGameData, and
 * the operations that walk it. A row's position is the member's number, used by IndexOf,
 * CopyMember and the bits of Present alike. Copying and comparing visit the row's member pointer,
 * so the field's type picks the right code at compile time. FillAbsent and DeepCopy are loops over
 * CopyMember, and Equal goes through the SameList and SameFloat helpers.
 */
#include "game/save/SaveGameMembers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace stackfort {

const std::array<SaveGameMembers::Member, SaveGameMembers::kCount>& SaveGameMembers::All() {
    // Row order is the file's order, so moving a row changes the stream. The areas are not
    // contiguous: turretCosts4 is row 15 but turretCosts5 is row 29, so find a row by name rather
    // than by arithmetic on the area. IntList and IntArray have the same pointer type, and the
    // kind alone tells them apart. Surplus rows fail to compile, but missing ones leave blank rows
    // with null pointers at the end, so kCount must change together with the table.
    static const std::array<Member, kCount> members = {{
        Member{"playerUpgradeLevels", Kind::IntList, &SaveGameData::playerUpgradeLevels},
        Member{"areaUnlocked", Kind::BoolList, &SaveGameData::areaUnlocked},
        Member{"areaCosts", Kind::IntList, &SaveGameData::areaCosts},
        Member{"turretCosts0", Kind::IntList, &SaveGameData::turretCosts0},
        Member{"turretLevels0", Kind::IntList, &SaveGameData::turretLevels0},
        Member{"turretIncreases0", Kind::IntList, &SaveGameData::turretIncreases0},
        Member{"turretCosts1", Kind::IntList, &SaveGameData::turretCosts1},
        Member{"turretLevels1", Kind::IntList, &SaveGameData::turretLevels1},
        Member{"turretIncreases1", Kind::IntList, &SaveGameData::turretIncreases1},
        Member{"turretCosts2", Kind::IntList, &SaveGameData::turretCosts2},
        Member{"turretLevels2", Kind::IntList, &SaveGameData::turretLevels2},
        Member{"turretIncreases2", Kind::IntList, &SaveGameData::turretIncreases2},
        Member{"turretCosts3", Kind::IntList, &SaveGameData::turretCosts3},
        Member{"turretLevels3", Kind::IntList, &SaveGameData::turretLevels3},
        Member{"turretIncreases3", Kind::IntList, &SaveGameData::turretIncreases3},
        Member{"turretCosts4", Kind::IntList, &SaveGameData::turretCosts4},
        Member{"turretLevels4", Kind::IntList, &SaveGameData::turretLevels4},
        Member{"turretIncreases4", Kind::IntList, &SaveGameData::turretIncreases4},
        Member{"bridgeCosts", Kind::IntList, &SaveGameData::bridgeCosts},
        Member{"bridgeUnlocked", Kind::BoolList, &SaveGameData::bridgeUnlocked},
        Member{"moneySpawnRate", Kind::FloatArray, &SaveGameData::moneySpawnRate},
        Member{"maxMoneyStack", Kind::IntArray, &SaveGameData::maxMoneyStack},
        Member{"spawnersEnabled", Kind::BoolList, &SaveGameData::spawnersEnabled},
        Member{"mainCounter", Kind::Float, &SaveGameData::mainCounter},
        Member{"bridgeAffordable", Kind::Bool, &SaveGameData::bridgeAffordable},
        Member{"timerStarted", Kind::Bool, &SaveGameData::timerStarted},
        Member{"baseBroken", Kind::BoolList, &SaveGameData::baseBroken},
        Member{"baseRepairCosts", Kind::IntList, &SaveGameData::baseRepairCosts},
        Member{"baseRepairCounter", Kind::IntList, &SaveGameData::baseRepairCounter},
        Member{"turretCosts5", Kind::IntList, &SaveGameData::turretCosts5},
        Member{"turretLevels5", Kind::IntList, &SaveGameData::turretLevels5},
        Member{"turretIncreases5", Kind::IntList, &SaveGameData::turretIncreases5},
        Member{"turretCosts6", Kind::IntList, &SaveGameData::turretCosts6},
        Member{"turretLevels6", Kind::IntList, &SaveGameData::turretLevels6},
        Member{"turretIncreases6", Kind::IntList, &SaveGameData::turretIncreases6},
        Member{"turretCosts7", Kind::IntList, &SaveGameData::turretCosts7},
        Member{"turretLevels7", Kind::IntList, &SaveGameData::turretLevels7},
        Member{"turretIncreases7", Kind::IntList, &SaveGameData::turretIncreases7},
        Member{"turretCosts8", Kind::IntList, &SaveGameData::turretCosts8},
        Member{"turretLevels8", Kind::IntList, &SaveGameData::turretLevels8},
        Member{"turretIncreases8", Kind::IntList, &SaveGameData::turretIncreases8},
        Member{"turretCosts9", Kind::IntList, &SaveGameData::turretCosts9},
        Member{"turretLevels9", Kind::IntList, &SaveGameData::turretLevels9},
        Member{"turretIncreases9", Kind::IntList, &SaveGameData::turretIncreases9},
        Member{"brokenPartPositions", Kind::Vector3List, &SaveGameData::brokenPartPositions},
        Member{"brokenPartRotations", Kind::QuaternionList, &SaveGameData::brokenPartRotations},
        Member{"lastIslandIndex", Kind::Int, &SaveGameData::lastIslandIndex},
        Member{"exp", Kind::Float, &SaveGameData::exp},
    }};
    return members;
}

// Compares exactly, case included, and returns the row number: "areaCosts" gives 2, "exp" gives
// 47, an unknown name gives no value.
std::optional<std::size_t> SaveGameMembers::IndexOf(std::string_view name) {
    const auto& members = All();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view SaveGameMembers::KindName(Kind kind) {
    switch (kind) {
        case Kind::IntList:
            return "list of int32";
        case Kind::BoolList:
            return "list of bool";
        case Kind::FloatArray:
            return "array of float";
        case Kind::IntArray:
            return "array of int32";
        case Kind::Vector3List:
            return "list of SerializableVector3";
        case Kind::QuaternionList:
            return "list of SerializableQuaternion";
        case Kind::Int:
            return "int32";
        case Kind::Float:
            return "float";
        case Kind::Bool:
            return "bool";
    }
    return "unknown";
}

namespace {
// Null stays null and an empty list becomes a separate empty list. Sharing inside a record is not
// kept: two members that point at one list end up with two copies.
template <class T>
SharedList<T> CopyList(const SharedList<T>& list) {
    return list ? std::make_shared<std::vector<T>>(*list) : nullptr;
}

// The general case, which int32 and bool lists use. The float version below is a plain function
// and the struct version is constrained, so overload resolution prefers them for their types;
// without them floats would compare by value.
template <class T>
bool SameList(const SharedList<T>& a, const SharedList<T>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

// Floats compare by bits so that NaN equals NaN and -0 differs from 0, as the file keeps them.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

bool SameList(const SharedList<float>& a, const SharedList<float>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    // Sizes must match before memcmp reads that many bytes from both. The empty test keeps memcmp
    // away from data(), which may be null for an empty vector. {0.0f} and {-0.0f} differ here
    // although 0.0f == -0.0f.
    return a->size() == b->size() &&
           (a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(float)) == 0);
}

bool SameItem(const SerializableVector3& a, const SerializableVector3& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

bool SameItem(const SerializableQuaternion& a, const SerializableQuaternion& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
}

// Vectors and rotations compare by the bits of their floats too.
template <class T>
requires std::is_same_v<T, SerializableVector3> || std::is_same_v<T, SerializableQuaternion>
bool SameList(const SharedList<T>& a, const SharedList<T>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    // With both end iterators given, std::equal returns false for different lengths instead of
    // reading past the shorter list.
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
                      [](const T& x, const T& y) { return SameItem(x, y); });
}
}  // namespace

// An index of 48 or more makes at() throw std::out_of_range before `to` is touched.
void SaveGameMembers::CopyMember(std::size_t index, const SaveGameData& from, SaveGameData& to) {
    std::visit(
        [&](auto pointer) {
            using Field = std::remove_cvref_t<decltype(from.*pointer)>;
            if constexpr (std::is_arithmetic_v<Field>) {
                to.*pointer = from.*pointer;
            } else {
                // Replaces the pointer and leaves the old list's contents alone, so another holder
                // of that list sees no change.
                to.*pointer = CopyList(from.*pointer);
            }
        },
        All().at(index).pointer);
}

// Bit i of `present` stands for table row i. A member that is present but null counts as present
// and stays null. With 46 bits set, two members are copied and 2 is returned; with 48 set, `to` is
// left as it was.
std::size_t SaveGameMembers::FillAbsent(const Present& present, const SaveGameData& from, SaveGameData& to) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (!present.test(i)) {
            CopyMember(i, from, to);
        }
    }
    return kCount - present.count();
}

// Copies what the table lists. A field of SaveGameData without a row would keep its default value
// here and be ignored by Equal.
SaveGameData SaveGameMembers::DeepCopy(const SaveGameData& source) {
    SaveGameData copy;
    for (std::size_t i = 0; i < kCount; ++i) {
        CopyMember(i, source, copy);
    }
    return copy;
}

bool SaveGameMembers::Equal(const SaveGameData& a, const SaveGameData& b) {
    for (const Member& member : All()) {
        const bool same = std::visit(
            [&](auto pointer) {
                using Field = std::remove_cvref_t<decltype(a.*pointer)>;
                // This test has to come before the arithmetic one, since float is arithmetic too.
                // With == a record holding NaN would not even equal itself.
                if constexpr (std::is_same_v<Field, float>) {
                    return SameFloat(a.*pointer, b.*pointer);
                } else if constexpr (std::is_arithmetic_v<Field>) {
                    return a.*pointer == b.*pointer;
                } else {
                    return SameList(a.*pointer, b.*pointer);
                }
            },
            member.pointer);
        if (!same) {
            return false;
        }
    }
    return true;
}

// The result points into `record`, so it is valid while the record lives, and assigning through it
// replaces the member. The list it points to may itself be null.
SharedList<std::int32_t>* SaveGameMembers::AreaList(SaveGameData& record, std::string_view prefix, int area) {
    if (area < 0 || area > 9 ||
        (prefix != "turretCosts" && prefix != "turretLevels" && prefix != "turretIncreases")) {
        return nullptr;
    }
    // "turretLevels" and 7 become "turretLevels7", which is row 36.
    const std::string name = std::string(prefix) + std::to_string(area);
    const auto index = IndexOf(name);
    if (!index) {
        return nullptr;
    }
    // get_if yields null unless the row holds a pointer to an int32 list. In record.**pointer the
    // inner star reads the member pointer out of the variant and .* applies it to the record.
    auto pointer = std::get_if<SharedList<std::int32_t> SaveGameData::*>(&All()[*index].pointer);
    return pointer != nullptr ? &(record.**pointer) : nullptr;
}

}  // namespace stackfort
