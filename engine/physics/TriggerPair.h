#pragma once
#include <cstdint>

namespace engine {

// Two colliders that touch, at least one a trigger. A is the one registered first.
struct TriggerPair {
    std::uint64_t key = 0;  // idA << 32 | idB: orders pairs the same way every run
    int slotA = -1;
    int slotB = -1;
    bool announcedA = false;  // A's side has been told of the Enter
    bool announcedB = false;
    bool ended = false;  // ended by a collider switched off before its step was over

    std::uint32_t IdA() const { return static_cast<std::uint32_t>(key >> 32); }
    std::uint32_t IdB() const { return static_cast<std::uint32_t>(key & 0xffffffffu); }
};

}  // namespace engine
