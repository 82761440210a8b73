#pragma once
#include <cstddef>
#include <string_view>

namespace stackfort {

// The upgrade levels of the save record (playerUpgradeLevels: 0 sword, 1 speed, 2 stack), read
// for the parts that scale with them.
class UpgradeLevel {
public:
    static constexpr std::size_t kSpeed = 1;
    static constexpr std::size_t kStack = 2;

    // The level at `index`; 0, with a warning from `reader` naming the `upgrade`, when the
    // record has no such entry or it is negative.
    static int Read(std::size_t index, std::string_view reader, std::string_view upgrade);
};

}  // namespace stackfort
