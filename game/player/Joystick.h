#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/PointerHandlers.h"
#include "game/player/AxisOptions.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace stackfort {

// An on-screen stick: a round background with a handle that turns a drag into an input of
// length at most 1. The background's centre is the stick's origin; the joystick's own rect is
// the touch area. Every drag step sets the character's Run animation state.
class Joystick : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "Joystick";
    static void Describe(engine::TypeBuilder<Joystick>& t);

    Joystick() { SetTypeKey(&engine::detail::kTypeKey<Joystick>); }
    // Copies the authored values; the run-time parts are found again at set-up.
    Joystick(const Joystick& other);

    // How far the handle travels, as a fraction of the background's radius, at full input.
    float handleRange = 1.0f;
    // Input lengths at or below this count as no input.
    float deadZone = 0.0f;
    stackfort::AxisOptions axisOptions = stackfort::AxisOptions::Both;
    // Snap the value read to -1, 0 or 1.
    bool snapX = false;
    bool snapY = false;
    engine::RectTransform* background = nullptr;
    // The knob, a child of the background.
    engine::RectTransform* handle = nullptr;

    float Horizontal() const;
    float Vertical() const;
    engine::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The raw input, before snapping.
    engine::Vec2 RawInput() const { return input_; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    stackfort::AxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(stackfort::AxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void OnStart() override;

    std::string_view TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Joystick>(*this); }

protected:
    // The authored fields and the input, for this class and FloatingJoystick.
    template <class T>
    static void DescribeJoystick(engine::TypeBuilder<T>& t);

    // The background's anchored position that puts its centre under a screen point.
    engine::Vec2 ScreenPointToAnchoredPosition(engine::Vec2 screenPosition) const;
    // False while the stick lacks a part it needs (reported once at set-up).
    bool Ready() const { return background != nullptr && handle != nullptr && baseRect_ != nullptr; }
    // The canvas's camera when it renders in screen-space-camera mode, otherwise none.
    void RefreshCamera();
    void ResetInput();
    // Takes an input as a drag step measures it: keeps the chosen axes, applies the dead zone,
    // limits it to length 1 and moves the handle.
    void SetInput(engine::Vec2 raw);

private:
    float SnapFloat(float value, stackfort::AxisOptions snapAxis) const;

    engine::RectTransform* baseRect_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    const engine::Camera* cam_ = nullptr;
    engine::Vec2 input_{0.0f};
};

}  // namespace stackfort
