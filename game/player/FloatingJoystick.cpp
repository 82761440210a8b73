/*
 * Feeds the base stick from two sources, the finger first and the keyboard or controller
 * otherwise. Pointer events set a flag that silences the per-frame desktop polling until release.
 * Both sources end in the base class's SetInput, so dead zone, axis choice and length limit apply
 * alike.
 */
#include "game/player/FloatingJoystick.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/player/DesktopSteering.h"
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

void FloatingJoystick::OnUpdate() {
    if (pointerHeld_) {
        return;  // the finger steers
    }
    const engine::Vec2 direction = DesktopSteering::Direction();
    if (direction != engine::Vec2(0.0f)) {
        desktopSteering_ = true;
        // As every drag step does.
        if (PlayerAnimationController::instance != nullptr) {
            PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Run);
        }
        SetInput(direction);
    } else if (desktopSteering_) {
        // Runs once, on the first frame without a direction; idle frames after that leave the
        // animation state and the input alone.
        desktopSteering_ = false;
        // As a release does, the background being hidden already.
        if (PlayerAnimationController::instance != nullptr) {
            PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Idle);
        }
        ResetInput();
    }
}

void FloatingJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    pointerHeld_ = true;
    // The finger takes over from held keys, and its release does the stopping. Keys still held
    // then are picked up again by the next update.
    desktopSteering_ = false;
    if (Ready()) {
        // The camera is needed for the placement too, not only from the first drag step on.
        RefreshCamera();
        // The background must move before the base handles the press, because that measures the
        // finger's offset from it. Placed under the finger, the stick starts at about zero input
        // instead of jumping.
        background->anchoredPosition = ScreenPointToAnchoredPosition(eventData.position);
        background->Object().SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnPointerUp(engine::PointerEventData& eventData) {
    pointerHeld_ = false;
    if (PlayerAnimationController::instance != nullptr) {
        PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Idle);
    }
    if (background != nullptr) {
        background->Object().SetActive(false);
    }
    Joystick::OnPointerUp(eventData);
}

}  // namespace stackfort
