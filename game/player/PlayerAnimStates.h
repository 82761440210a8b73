#pragma once
#include <cstdint>

namespace stackfort {

// The character's animation states; the animation player has states of exactly these names.
enum class PlayerAnimStates : std::int32_t {
    Idle = 0,
    Run = 1,
    Attack = 2,
};

}  // namespace stackfort
