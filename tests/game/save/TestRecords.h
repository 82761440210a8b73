#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/SaveGameData.h"

namespace stackfort::test {

// Records of every shape the writer has to get right.
class TestRecords {
public:
    // Every list present, with item counts around the list capacities (0, 1, 4, 5, 8, 9, 17),
    // any bits in the floats (NaN, infinities, subnormals), some lists null and, now and then,
    // two members holding the same list. The same seed gives the same record.
    static SaveGameData Varied(std::uint32_t seed);
    // The record with every value at an edge: int32 limits, -0, NaN with a payload, the largest
    // and smallest floats, and every list empty or null.
    static SaveGameData Extremes();
    static SaveGameData AllEmptyLists();
};

// Every member on a line, "name = value": lists as "[a b c]" by their items, floats by their
// bits, vectors as "(x y z)", a missing list as null. The interop program prints records the
// same way, so a record read here and one read by the platform print alike exactly when every
// member is equal.
std::string DumpRecord(const SaveGameData& record);

}  // namespace stackfort::test
