/*
 * Reduces held keys, or else the controller stick, to one direction of length at most 1, read
 * afresh on each call with no state kept.
 */
#include "game/player/DesktopSteering.h"

#include "engine/core/Input.h"

namespace stackfort {

namespace {
float KeyAxis(engine::Key negativeArrow, engine::Key negativeLetter, engine::Key positiveArrow,
              engine::Key positiveLetter) {
    using engine::Input;
    const bool negative = Input::GetKey(negativeArrow) || Input::GetKey(negativeLetter);
    const bool positive = Input::GetKey(positiveArrow) || Input::GetKey(positiveLetter);
    // Both directions held give 1 - 1 = 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}
}  // namespace

engine::Vec2 DesktopSteering::Direction() {
    using engine::Key;
    const engine::Vec2 keys{KeyAxis(Key::Left, Key::A, Key::Right, Key::D),
                            KeyAxis(Key::Down, Key::S, Key::Up, Key::W)};
    // Keys that cancel out count as none, so the stick is read then. Up and right give (1, 1),
    // scaled to about (0.71, 0.71).
    if (keys != engine::Vec2(0.0f)) {
        return glm::normalize(keys);
    }
    const engine::Vec2 stick = engine::Input::Stick();
    const float length = glm::length(stick);
    // A stick pushed into a corner reads up to (1, 1); the joystick's input stops at length 1.
    return length > 1.0f ? stick / length : stick;
}

}  // namespace stackfort
