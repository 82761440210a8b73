/*
 * Makes the sample records of the save tests and prints records as text. The functions that cover
 * a whole record walk the SaveGameMembers table and visit each member pointer, choosing by field
 * type at compile time, so a member added to the table is filled and printed without a change
 * here. Varied takes its choices from one random sequence in table order, which ties its results
 * to that order as well as to the seed.
 */
#include "tests/game/save/TestRecords.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

#include "game/save/SaveGameMembers.h"

namespace stackfort::test {

namespace {
// Copies the bit pattern unchanged, so NaN payloads and the sign of zero can be set exactly.
float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The standard fixes the output of mt19937, and plain remainders are used instead of the library's
// distributions, whose results may differ between implementations. Each draw advances the shared
// state, so adding or removing one changes everything drawn after it.
class Filler {
public:
    explicit Filler(std::uint32_t seed) : random_(seed) {}

    std::size_t Count() {
        static constexpr std::array<std::size_t, 7> kCounts{0, 1, 4, 5, 8, 9, 17};
        return kCounts[random_() % kCounts.size()];
    }
    // True for remainders below the percentage: 15 accepts 0 to 14.
    bool Chance(unsigned percent) { return random_() % 100 < percent; }

    template <class T>
    T Item() {
        if constexpr (std::is_same_v<T, bool>) {
            return random_() % 2 == 0;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return static_cast<std::int32_t>(random_());
        } else if constexpr (std::is_same_v<T, float>) {
            return FromBits(static_cast<std::uint32_t>(random_()));
        } else if constexpr (std::is_same_v<T, SerializableVector3>) {
            // Braces evaluate their items from left to right, so the draws reach x, y and z in a
            // fixed order; function arguments would not promise that.
            return {Item<float>(), Item<float>(), Item<float>()};
        } else {
            return {Item<float>(), Item<float>(), Item<float>(), Item<float>()};
        }
    }

private:
    std::mt19937 random_;
};
}  // namespace

SaveGameData TestRecords::Varied(std::uint32_t seed) {
    Filler fill(seed);
    SaveGameData record;
    // Points at fields of the local record, so the entries are valid just while it is being
    // filled.
    std::vector<SharedList<std::int32_t>*> intLists;
    for (const auto& member : SaveGameMembers::All()) {
        std::visit(
            [&](auto pointer) {
                auto& field = record.*pointer;
                using Field = std::remove_reference_t<decltype(field)>;
                if constexpr (std::is_arithmetic_v<Field>) {
                    field = fill.Item<Field>();
                } else {
                    using Item = typename Field::element_type::value_type;
                    // Leaves the field null, as a fresh record has it.
                    if (fill.Chance(15)) {
                        return;
                    }
                    if constexpr (std::is_same_v<Item, std::int32_t>) {
                        // The order of the conditions matters: the 10 percent draw is made just
                        // when sharing is possible. Int32 members of another kind take no part,
                        // neither as source nor as copy.
                        if (member.kind == SaveGameMembers::Kind::IntList && !intLists.empty() &&
                            fill.Chance(10)) {
                            // Copies the pointer, so both members hold one list. With three
                            // candidates, a count of 17 picks index 2. The return leaves the
                            // lambda, and the loop goes on with the next member.
                            field = *intLists[static_cast<std::size_t>(fill.Count()) % intLists.size()];
                            return;
                        }
                    }
                    field = MakeList<Item>();
                    const std::size_t count = fill.Count();
                    for (std::size_t i = 0; i < count; ++i) {
                        field->push_back(fill.Item<Item>());
                    }
                    if constexpr (std::is_same_v<Item, std::int32_t>) {
                        if (member.kind == SaveGameMembers::Kind::IntList) {
                            intLists.push_back(&field);
                        }
                    }
                }
            },
            member.pointer);
    }
    return record;
}

SaveGameData TestRecords::AllEmptyLists() {
    SaveGameData record;
    for (const auto& member : SaveGameMembers::All()) {
        std::visit(
            [&](auto pointer) {
                auto& field = record.*pointer;
                using Field = std::remove_reference_t<decltype(field)>;
                if constexpr (!std::is_arithmetic_v<Field>) {
                    // Each member gets its own list object, so nothing is shared, and an empty
                    // list stays distinct from a null one.
                    field = MakeList<typename Field::element_type::value_type>();
                }
            },
            member.pointer);
    }
    return record;
}

SaveGameData TestRecords::Extremes() {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const float nan = FromBits(0x7fc00123U);
    // Compares equal to +0 with ==, so losing the sign shows up just in a comparison of bits.
    const float negativeZero = FromBits(0x80000000U);
    const float largest = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float infinity = std::numeric_limits<float>::infinity();

    // Lists not assigned below stay empty instead of null.
    SaveGameData record = AllEmptyLists();
    record.playerUpgradeLevels = MakeList<std::int32_t>({kMin, -1, 0, kMax});
    record.areaUnlocked = nullptr;
    record.areaCosts = MakeList<std::int32_t>({kMax, kMin});
    record.turretCosts9 = nullptr;
    record.moneySpawnRate =
        MakeList<float>({nan, negativeZero, largest, -largest, tiny, infinity, -infinity});
    record.maxMoneyStack = MakeList<std::int32_t>({kMin, kMax, -80});
    record.spawnersEnabled = MakeList<bool>({true, true, true, true, true});
    record.mainCounter = nan;
    record.bridgeAffordable = true;
    // The last value, -1e-40, lies below the smallest normal float, about 1.18e-38, and is
    // therefore subnormal.
    record.brokenPartPositions =
        MakeList<SerializableVector3>({{negativeZero, tiny, infinity}, {nan, largest, -1e-40f}});
    record.brokenPartRotations = MakeList<SerializableQuaternion>({{0.333333343f, -0.1f, 1e-30f, -infinity}});
    record.lastIslandIndex = kMin;
    record.exp = -largest;
    return record;
}

namespace {
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(std::int32_t value) {
    return std::to_string(value);
}
// Prints 1.0 as 3f800000. Decimal text could hide a NaN payload or a rounding difference.
std::string Text(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}
std::string Text(const SerializableVector3& v) {
    return "(" + Text(v.x) + " " + Text(v.y) + " " + Text(v.z) + ")";
}
std::string Text(const SerializableQuaternion& q) {
    return "(" + Text(q.x) + " " + Text(q.y) + " " + Text(q.z) + " " + Text(q.w) + ")";
}
}  // namespace

std::string DumpRecord(const SaveGameData& record) {
    std::string out;
    for (const auto& member : SaveGameMembers::All()) {
        out.append(member.name).append(" = ");
        std::visit(
            [&](auto pointer) {
                const auto& field = record.*pointer;
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_arithmetic_v<Field>) {
                    out += Text(field);
                } else if (!field) {
                    out += "null";
                } else {
                    out += "[";
                    for (std::size_t i = 0; i < field->size(); ++i) {
                        using Item = typename Field::element_type::value_type;
                        // The cast turns the proxy that vector<bool> may return into a plain bool,
                        // so the overload follows the item type.
                        out += (i == 0 ? "" : " ") + Text(static_cast<Item>((*field)[i]));
                    }
                    out += "]";
                }
            },
            member.pointer);
        out += "\n";
    }
    return out;
}

}  // namespace stackfort::test
