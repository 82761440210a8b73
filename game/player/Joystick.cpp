/*
 * Converts a pointer position into a stick input and places the handle to match. A press is
 * treated as the first drag step; each step divides the finger's offset from the background's
 * centre by its on-screen radius and passes the result to SetInput, which filters and stores it.
 * Readers get the stored value, snapped on request. OnStart has to find the rect and canvas first,
 * since without the rect, background or handle the stick ignores input.
 */
#include "game/player/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/PlayerAnimationController.h"

namespace stackfort {

namespace {
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
}  // namespace

template <class T>
void Joystick::DescribeJoystick(engine::TypeBuilder<T>& t) {
    // The members belong to Joystick, so the casts turn them into members of T; this lets one body
    // describe both classes.
    t.Field("handleRange", static_cast<float T::*>(&Joystick::handleRange));
    t.Field("deadZone", static_cast<float T::*>(&Joystick::deadZone));
    t.Field("axisOptions", static_cast<stackfort::AxisOptions T::*>(&Joystick::axisOptions));
    t.Field("snapX", static_cast<bool T::*>(&Joystick::snapX));
    t.Field("snapY", static_cast<bool T::*>(&Joystick::snapY));
    t.Field("background", static_cast<engine::RectTransform * T::*>(&Joystick::background));
    t.Field("handle", static_cast<engine::RectTransform * T::*>(&Joystick::handle));
    t.template ReadOnly<engine::Vec2>("input", [](const T& j) { return j.RawInput(); });
}

// The template's body is visible only here, so FloatingJoystick.cpp can link its call only through
// this explicit instantiation.
template void Joystick::DescribeJoystick(engine::TypeBuilder<FloatingJoystick>& t);

void Joystick::Describe(engine::TypeBuilder<Joystick>& t) {
    DescribeJoystick(t);
}

// The rect, canvas, camera and current input are left at their defaults, since the copy can sit on
// another object. Until its own OnStart has run, Ready() is false.
Joystick::Joystick(const Joystick& other)
    : engine::Component(other),
      engine::IPointerDownHandler(other),
      engine::IDragHandler(other),
      engine::IPointerUpHandler(other),
      handleRange(other.handleRange),
      deadZone(other.deadZone),
      axisOptions(other.axisOptions),
      snapX(other.snapX),
      snapY(other.snapY),
      background(other.background),
      handle(other.handle) {
    SetTypeKey(&engine::detail::kTypeKey<Joystick>);
}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input_.x, stackfort::AxisOptions::Horizontal) : input_.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input_.y, stackfort::AxisOptions::Vertical) : input_.y;
}

void Joystick::SetHandleRange(float value) {
    handleRange = std::abs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::abs(value);
}

void Joystick::OnStart() {
    // Authored values bypass the setters, so the same sign rule is applied here.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect_ = GetComponent<engine::RectTransform>();
    canvas_ = GetComponentInParent<engine::Canvas>(true);
    // Only reported: the stick still works without a canvas, with a scale of 1 and no camera.
    if (canvas_ == nullptr) {
        engine::Log::Error("The Joystick is not placed inside a canvas");
    }
    if (baseRect_ == nullptr || background == nullptr || handle == nullptr) {
        engine::Log::Error("Joystick on '" + Object().Path() + "': " +
                           (baseRect_ == nullptr    ? "its object has no RectTransform"
                            : background == nullptr ? "no background is set"
                                                    : "no handle is set") +
                           "; it ignores the pointer");
        return;
    }
    // With the pivot in the middle, the background's position is the stick's origin, and a handle
    // position of zero lies exactly on it.
    background->pivot = kCentre;
    handle->anchorMin = kCentre;
    handle->anchorMax = kCentre;
    handle->pivot = kCentre;
    handle->anchoredPosition = engine::Vec2(0.0f);
}

void Joystick::RefreshCamera() {
    // Cleared first so that a canvas that has changed its render mode does not leave an old camera
    // behind.
    cam_ = nullptr;
    if (canvas_ != nullptr && canvas_->GetRenderMode() == engine::RenderMode::ScreenSpaceCamera) {
        cam_ = canvas_->WorldCamera();
    }
}

void Joystick::OnPointerDown(engine::PointerEventData& eventData) {
    OnDrag(eventData);
}

void Joystick::OnDrag(engine::PointerEventData& eventData) {
    // The character runs whenever the stick is dragged, whatever the state of the run.
    if (PlayerAnimationController::instance != nullptr) {
        PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Run);
    }
    if (!Ready()) {
        return;
    }
    RefreshCamera();
    const engine::Vec2 origin =
        engine::RectTransformUtility::WorldToScreenPoint(cam_, background->WorldPosition());
    // The size is in canvas units and the pointer in pixels, hence the scale. A background 200
    // wide at scale 2 has a radius of 200 pixels, so a finger 100 pixels to the right gives 0.5.
    const engine::Vec2 radius = background->Size() * 0.5f;
    const float scale = canvas_ != nullptr ? canvas_->ScaleFactor() : 1.0f;
    const engine::Vec2 offset = eventData.position - origin;
    engine::Vec2 raw{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // A background without size gives no input rather than an infinite one.
        const float span = radius[axis] * scale;
        raw[axis] = span > 0.0f && std::isfinite(span) ? offset[axis] / span : 0.0f;
    }
    SetInput(raw);
}

void Joystick::SetInput(engine::Vec2 raw) {
    if (!Ready()) {
        return;
    }
    input_ = raw;
    const engine::Vec2 radius = background->Size() * 0.5f;
    // The unused axis is dropped before the length is taken, so it can neither lift the input over
    // the dead zone nor shrink it. In Horizontal mode (0.6, 0.8) counts as length 0.6.
    if (axisOptions == stackfort::AxisOptions::Horizontal) {
        input_.y = 0.0f;
    } else if (axisOptions == stackfort::AxisOptions::Vertical) {
        input_.x = 0.0f;
    }
    const float magnitude = glm::length(input_);
    // Written as a negation so that a length that is not a number also ends as zero input.
    if (!(magnitude > deadZone)) {
        input_ = engine::Vec2(0.0f);
    } else if (magnitude > 1.0f) {
        // Keeps the direction: (3, 4) has length 5 and becomes (0.6, 0.8). Shorter inputs pass
        // unchanged, without rescaling for the dead zone.
        input_ /= magnitude;
    }
    // In canvas units, so no scale here: input 0.5 on a radius of 100 moves the handle by 50 at
    // range 1.
    handle->anchoredPosition = input_ * radius * handleRange;
}

void Joystick::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    ResetInput();
}

void Joystick::ResetInput() {
    input_ = engine::Vec2(0.0f);
    if (handle != nullptr) {
        handle->anchoredPosition = engine::Vec2(0.0f);
    }
}

// Uses the camera from the last RefreshCamera, so callers refresh it first. A point that cannot be
// converted gives zero.
engine::Vec2 Joystick::ScreenPointToAnchoredPosition(engine::Vec2 screenPosition) const {
    engine::Vec2 localPoint{0.0f};
    if (baseRect_ == nullptr || background == nullptr ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect_, screenPosition, cam_,
                                                                          localPoint)) {
        return engine::Vec2(0.0f);
    }
    const engine::Vec2 size = baseRect_->Size();
    // The local point is relative to the pivot; adding pivot * size measures it from the rect's
    // lower left corner, and subtracting anchorMax * size from the background's anchor. With width
    // 1000, pivot 0.5 and anchor 0, a local x of -300 becomes 200.
    return localPoint - background->anchorMax * size + baseRect_->pivot * size;
}

float Joystick::SnapFloat(float value, stackfort::AxisOptions snapAxis) const {
    if (value == 0.0f) {
        return 0.0f;
    }
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    // With a single axis in use there is no diagonal to judge, so any input left by the dead zone
    // snaps to full.
    if (axisOptions != stackfort::AxisOptions::Both) {
        return sign;
    }
    float angle = 0.0f;
    const float length = glm::length(input_);
    if (length > 0.0f) {
        // Rounding can push the cosine slightly past 1, where acos has no result; the clamp
        // prevents that.
        const float cosine = std::clamp(glm::dot(input_ / length, engine::Vec2(0.0f, 1.0f)), -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    // The angle is measured from straight up, 0 to 180 degrees. An axis reads 0 when the stick
    // points within 22.5 degrees of the other axis: (0.2, 0.9) lies at about 12.5 degrees, so
    // horizontal gives 0 and vertical 1, while a 45 degree diagonal gives 1 on both.
    if (snapAxis == stackfort::AxisOptions::Horizontal) {
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

}  // namespace stackfort
