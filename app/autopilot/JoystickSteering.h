#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace stackfort {

// How a thumb steers the floating joystick: where it goes down, and where it drags to send the
// character from one point on the ground towards another as the main camera shows them. The play
// tests and the autopilot steer through this one piece, so both drive the game as a player does.
class JoystickSteering {
public:
    // The middle of the lower third, clear of the HUD at the top.
    static constexpr engine::Vec2 kPressShare{0.5f, 0.3f};
    // Past the stick's rim (150 px at the reference size), so the push is always a full one.
    static constexpr float kDragReach = 250.0f;

    static engine::Vec2 PressPoint();
    // The first of a few press points, from the usual one upwards, where no UI element but the
    // joystick's own takes the press (a panel may cover the lower screen), as a player would.
    static engine::Vec2 FreePressPoint(engine::World& world);
    // The screen direction (unit length) from `from` towards `to`; nothing without a camera, or
    // when the two are at the same place on the ground.
    static std::optional<engine::Vec2> ScreenDirection(engine::Vec3 from, engine::Vec3 to);
    // The same through a given camera (finding the main camera walks the whole world).
    static std::optional<engine::Vec2> ScreenDirection(const engine::Camera* camera, engine::Vec3 from,
                                                       engine::Vec3 to);
    static engine::Vec2 DragPoint(engine::Vec2 direction) { return PressPoint() + direction * kDragReach; }
    static engine::Vec2 DragPoint(engine::Vec2 press, engine::Vec2 direction) {
        return press + direction * kDragReach;
    }
};

}  // namespace stackfort
