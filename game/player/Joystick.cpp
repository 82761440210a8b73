#include "game/player/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/PlayerAnimationController.h"

namespace stackfort {

namespace {
constexpr engine::Vec2 kCentre{0.5f, 0.5f};
}  // namespace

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
      handle(other.handle) {}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input.x, stackfort::AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input.y, stackfort::AxisOptions::Vertical) : input.y;
}

void Joystick::SetHandleRange(float value) {
    handleRange = std::abs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::abs(value);
}

void Joystick::OnStart() {
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect = GetComponent<engine::RectTransform>();
    canvas = GetComponentInParent<engine::Canvas>(true);
    if (canvas == nullptr) {
        engine::Log::Error("The Joystick is not placed inside a canvas");
    }
    if (baseRect == nullptr || background == nullptr || handle == nullptr) {
        engine::Log::Error("Joystick on '" + Object().Path() + "': " +
                           (baseRect == nullptr     ? "its object has no RectTransform"
                            : background == nullptr ? "no background is set"
                                                    : "no handle is set") +
                           "; it ignores the pointer");
        return;
    }
    background->pivot = kCentre;
    handle->anchorMin = kCentre;
    handle->anchorMax = kCentre;
    handle->pivot = kCentre;
    handle->anchoredPosition = engine::Vec2(0.0f);
}

void Joystick::RefreshCamera() {
    cam = nullptr;
    if (canvas != nullptr && canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceCamera) {
        cam = canvas->WorldCamera();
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
        engine::RectTransformUtility::WorldToScreenPoint(cam, background->WorldPosition());
    const engine::Vec2 radius = background->Size() * 0.5f;
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const engine::Vec2 offset = eventData.position - origin;
    for (int axis = 0; axis < 2; ++axis) {
        // A background without size gives no input rather than an infinite one.
        const float span = radius[axis] * scale;
        input[axis] = span > 0.0f && std::isfinite(span) ? offset[axis] / span : 0.0f;
    }
    if (axisOptions == stackfort::AxisOptions::Horizontal) {
        input.y = 0.0f;
    } else if (axisOptions == stackfort::AxisOptions::Vertical) {
        input.x = 0.0f;
    }
    const float magnitude = glm::length(input);
    if (!(magnitude > deadZone)) {
        input = engine::Vec2(0.0f);
    } else if (magnitude > 1.0f) {
        input /= magnitude;
    }
    handle->anchoredPosition = input * radius * handleRange;
}

void Joystick::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    ResetInput();
}

void Joystick::ResetInput() {
    input = engine::Vec2(0.0f);
    if (handle != nullptr) {
        handle->anchoredPosition = engine::Vec2(0.0f);
    }
}

engine::Vec2 Joystick::ScreenPointToAnchoredPosition(engine::Vec2 screenPosition) const {
    engine::Vec2 localPoint{0.0f};
    if (baseRect == nullptr || background == nullptr ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, cam,
                                                                          localPoint)) {
        return engine::Vec2(0.0f);
    }
    const engine::Vec2 size = baseRect->Size();
    return localPoint - background->anchorMax * size + baseRect->pivot * size;
}

float Joystick::SnapFloat(float value, stackfort::AxisOptions snapAxis) const {
    if (value == 0.0f) {
        return 0.0f;
    }
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != stackfort::AxisOptions::Both) {
        return sign;
    }
    float angle = 0.0f;
    const float length = glm::length(input);
    if (length > 0.0f) {
        const float cosine = std::clamp(glm::dot(input / length, engine::Vec2(0.0f, 1.0f)), -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    if (snapAxis == stackfort::AxisOptions::Horizontal) {
        return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
}

}  // namespace stackfort
