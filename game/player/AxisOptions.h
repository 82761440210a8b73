#pragma once
#include <cstdint>

namespace stackfort {

// Which components of the joystick's input are kept.
enum class AxisOptions : std::int32_t {
    Both = 0,
    Horizontal = 1,
    Vertical = 2,
};

}  // namespace stackfort
