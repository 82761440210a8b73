/*
 * Turns pointer positions into per-step movement and hands the horizontal part to the event hub. A
 * drag start stores the reference position, each step measures from it and then moves it on, and
 * the end of the drag clears it.
 */
#include "game/player/InputPanel.h"

#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/LevelManager.h"
#include "game/islands/RemoteConfigManager.h"

namespace stackfort {

InputPanel* InputPanel::instance = nullptr;
bool InputPanel::pointerMoving = false;

void InputPanel::Describe(engine::TypeBuilder<InputPanel>& t) {
    t.Field("mouseSensivity", &InputPanel::mouseSensivity);
    t.Static("pointerMoving", &InputPanel::pointerMoving);
    t.template ReadOnly<float>("currentX", [](const InputPanel& p) { return p.currentX_; });
}

void InputPanel::OnCreate() {
    instance = this;
}

void InputPanel::OnStart() {
    // Without remote settings the panel keeps its own value.
    if (RemoteConfigManager::instance != nullptr) {
        mouseSensivity = RemoteConfigManager::instance->mouseSensivity;
    }
}

void InputPanel::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void InputPanel::OnPointerDown(engine::PointerEventData& /*eventData*/) {}

void InputPanel::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    // A release also clears the drag state, so `pointerMoving` does not depend on the drag-end
    // event arriving.
    currentX_ = 0.0f;
    pointerMoving = false;
}

void InputPanel::OnBeginDrag(engine::PointerEventData& eventData) {
    pointerMoving = true;
    // Without this the first step would be measured from the previous drag's cleared position, a
    // jump across the screen.
    lastPosition_ = eventData.position;
}

void InputPanel::OnDrag(engine::PointerEventData& eventData) {
    const engine::Vec2 screen = engine::Input::ScreenSize();
    // A step of 54 pixels on a screen 1080 wide gives 0.05, so equal swipes count alike at any
    // resolution.
    currentX_ = (eventData.position.x - lastPosition_.x) / screen.x;
    currentY_ = (eventData.position.y - lastPosition_.y) / screen.y;
    lastPosition_ = eventData.position;
    // Measured in every state, so that the first step in play starts from the right place.
    if (LevelManager::gameState == GameState::Normal && EventManager::instance != nullptr) {
        // Listeners get the horizontal part only; the vertical one stays readable through
        // CurrentY().
        EventManager::instance->MoveListener(currentX_, 0.0f);
    }
}

void InputPanel::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    pointerMoving = false;
    currentX_ = 0.0f;
    lastPosition_ = engine::Vec2(0.0f);
}

}  // namespace stackfort
