#pragma once
#include "game/player/Joystick.h"

namespace stackfort {

// The game's stick: its background is hidden until the screen is pressed, jumps under the
// finger on each press and hides again on release, which also sets the Idle animation state.
// While no finger is on it, the keyboard or a game controller (DesktopSteering) sets its input
// the same way, with the background left hidden.
class FloatingJoystick : public Joystick {
public:
    static constexpr const char* kTypeName = "FloatingJoystick";
    static void Describe(engine::TypeBuilder<FloatingJoystick>& t);

    static FloatingJoystick* instance;

    FloatingJoystick() { SetTypeKey(&engine::detail::kTypeKey<FloatingJoystick>); }
    FloatingJoystick(const FloatingJoystick& other) : Joystick(other) {
        SetTypeKey(&engine::detail::kTypeKey<FloatingJoystick>);
    }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool pointerHeld_ = false;
    // Whether the keys or the controller set the input last frame, so that letting go stops.
    bool desktopSteering_ = false;

    std::string_view TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<FloatingJoystick>(*this);
    }
};

}  // namespace stackfort
