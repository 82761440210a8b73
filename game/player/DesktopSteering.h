#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// The direction the keyboard (arrow keys and WASD) or a game controller's left stick asks for,
// in the joystick's terms: x right, y up (forward), length at most 1. Held keys win over the
// stick; opposite keys cancel, and two keys at a right angle give a unit diagonal.
class DesktopSteering {
public:
    static engine::Vec2 Direction();
};

}  // namespace stackfort
