/*
 * Turns a way along the ground into a thumb's press and drag on the screen. A caller takes a press
 * point, gets a unit screen direction from two ground positions, and goes the drag reach along it
 * from the press. The class keeps no state: screen size, UI and main camera are looked up at each
 * call that needs them.
 */
#include "app/autopilot/JoystickSteering.h"

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/player/FloatingJoystick.h"

namespace stackfort {

engine::Vec2 JoystickSteering::PressPoint() {
    return engine::Input::ScreenSize() * kPressShare;
}

engine::Vec2 JoystickSteering::FreePressPoint(engine::World& world) {
    const engine::Vec2 screen = engine::Input::ScreenSize();
    const engine::SceneObject* stick =
        FloatingJoystick::instance != nullptr ? &FloatingJoystick::instance->Object() : nullptr;
    // The heights are shares of the screen, all at the same x: on a 1000 by 2000 screen the first
    // point tried is (500, 600).
    for (const float height : {kPressShare.y, 0.6f, 0.75f, 0.85f}) {
        const engine::Vec2 point{screen.x * kPressShare.x, screen.y * height};
        const auto top = engine::EventSystem::For(world).RaycastTop(point);
        bool free = !top.has_value();
        // Climbs from the element hit through its parents, since the hit may be a child of the
        // stick. Without a joystick `stick` is null and the loop stops before comparing with null,
        // so only a point with no UI at all is free then.
        for (const engine::SceneObject* at = top ? top->object : nullptr; at != nullptr && !free;
             at = at->ParentObject()) {
            free = at == stick;
        }
        if (free) {
            return point;
        }
    }
    // When UI covers every height tried, the caller still gets the usual point, though the press
    // may then land on that UI.
    return PressPoint();
}

std::optional<engine::Vec2> JoystickSteering::ScreenDirection(engine::Vec3 from, engine::Vec3 to) {
    return ScreenDirection(engine::Camera::Main(), from, to);
}

std::optional<engine::Vec2> JoystickSteering::ScreenDirection(const engine::Camera* camera, engine::Vec3 from,
                                                              engine::Vec3 to) {
    engine::Vec3 ground = to - from;
    ground.y = 0.0f;
    // With height dropped, a target straight above or below has zero length, which normalize could
    // not turn into a direction.
    if (camera == nullptr || glm::length(ground) <= 0.0f) {
        return std::nullopt;
    }
    // The way to the target as it shows on screen, measured a step from the character, so a
    // target off the screen (or behind the camera) still gives the direction a player would drag.
    const engine::Vec3 here = camera->WorldToScreenPoint(from);
    const engine::Vec3 ahead = camera->WorldToScreenPoint(from + glm::normalize(ground));
    const engine::Vec2 onScreen{ahead.x - here.x, ahead.y - here.y};
    if (here.z <= 0.0f || ahead.z <= 0.0f || glm::length(onScreen) <= 0.0f) {
        return std::nullopt;
    }
    return glm::normalize(onScreen);
}

}  // namespace stackfort
