#include "game/player/FloatingJoystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerAnimationController.h"

namespace stackfort {

FloatingJoystick* FloatingJoystick::instance = nullptr;

void FloatingJoystick::Describe(engine::TypeBuilder<FloatingJoystick>& t) {
    DescribeJoystick(t);
}

void FloatingJoystick::OnCreate() {
    instance = this;
}

void FloatingJoystick::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void FloatingJoystick::OnStart() {
    Joystick::OnStart();
    if (background != nullptr) {
        background->Object().SetActive(false);
    }
}

void FloatingJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (Ready()) {
        // The camera is needed for the placement too, not only from the first drag step on.
        RefreshCamera();
        background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
        background->Object().SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(engine::PointerEventData& eventData) {
    if (PlayerAnimationController::instance != nullptr) {
        PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Idle);
    }
    if (background != nullptr) {
        background->Object().SetActive(false);
    }
    Joystick::OnPointerUp(eventData);
}

}  // namespace stackfort
