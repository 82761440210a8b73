/*
 * Finds the panel's children once at creation, then plays a result as routines on this component.
 * Activator changes the level state at once and starts Opening, which reveals the children in
 * stages. On a victory SwingArrow starts a tween that moves the arrow and has ShowMultiplier
 * derive multiplyCount from its position on every update. The three button handlers end in
 * SceneLoadDelay, which disables the buttons before it covers the screen and reloads. A child that
 * was not found stays null, and the steps that need it are skipped.
 */
#include "game/ui/CompletePanel.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/SceneReload.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

CompletePanel* CompletePanel::instance = nullptr;

void CompletePanel::Describe(engine::TypeBuilder<CompletePanel>& t) {
    t.Operation("GetButtonHandle", &CompletePanel::GetButtonHandle);
    t.Operation("MultiplierGetButtonHandle", &CompletePanel::MultiplierGetButtonHandle);
    t.Operation("FailedButtonHandle", &CompletePanel::FailedButtonHandle);
}

void CompletePanel::OnCreate() {
    instance = this;
    SetValues();
}

void CompletePanel::OnDestroy() {
    // Only the panel that is still registered clears the pointer, so destroying an old panel after
    // a new one was created leaves the new one reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void CompletePanel::SetValues() {
    engine::SceneObject& panel = Object();
    p_BG = ChildLookup::At(panel, {0}, "background");
    t_statusText = ChildLookup::At(panel, {1}, "status text");
    b_getMultiply = ChildLookup::At(panel, {2}, "multiplier button");
    // The label and the arrow further down are looked up from a dereferenced parent, so each
    // parent must be checked first.
    if (b_getMultiply != nullptr) {
        multiplyText = ChildLookup::ComponentAt<engine::Text>(*b_getMultiply, {0}, "multiplier label");
    }
    b_fail = ChildLookup::At(panel, {3}, "fail button");
    img_multiply = ChildLookup::At(panel, {4}, "multiplier gauge");
    if (img_multiply != nullptr) {
        multiplierArrow = ChildLookup::At(*img_multiply, {1}, "multiplier arrow");
    }
    b_getNormal = ChildLookup::At(panel, {5}, "collect button");
    t_levelEarn = ChildLookup::At(panel, {6}, "money display");
}

// The sign is dropped, so both sides of the centre count alike, and a threshold belongs to the
// lower multiplier: 64 gives 6, 65 gives 4 and -190 gives 2.
int CompletePanel::MultiplierAt(float arrowX) {
    const float x = std::fabs(arrowX);
    if (x >= kTwoFrom) {
        return 2;
    }
    return x >= kFourFrom ? 4 : 6;
}

void CompletePanel::Activator(bool status) {
    // Read before SetLevel so that the event carries the level just played: completing level 7
    // reports 7 and stores 8.
    const std::int32_t level = GameManager::Level();
    if (status) {
        if (OrvaneEvents::instance != nullptr) {
            OrvaneEvents::instance->LevelCompletedEvent(level);
        }
        LevelManager::gameState = GameState::Finish;
        GameManager::SetLevel(level + 1);
    } else {
        if (OrvaneEvents::instance != nullptr) {
            OrvaneEvents::instance->LevelFailedEvent(level);
        }
        LevelManager::gameState = GameState::Failed;
    }
    StartRoutine(Opening(status));
}

void CompletePanel::Show(engine::SceneObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

void CompletePanel::SetLabel(engine::SceneObject* holder, const std::string& text) {
    if (holder == nullptr) {
        return;
    }
    if (auto* label = holder->GetComponent<engine::Text>()) {
        label->SetText(text);
    }
}

engine::Routine CompletePanel::Opening(bool status) {
    co_await engine::WaitSeconds{1.0f};
    Show(p_BG);
    Show(t_statusText);
    Show(t_levelEarn);
    // Read after the first wait, so money added during that second is still shown. Without a
    // LevelManager the amount is 0.
    const std::int32_t money = LevelManager::instance != nullptr ? LevelManager::instance->levelMoney : 0;
    if (t_levelEarn != nullptr && t_levelEarn->ChildCount() > 0) {
        SetLabel(&t_levelEarn->Child(0), std::to_string(money));
    }
    if (!status) {
        Show(b_fail);
        SetLabel(t_statusText, "FAILED!");
        // A failure ends here, so the arrow's tween never starts and the collect button stays
        // hidden.
        co_return;
    }
    Show(b_getMultiply);
    Show(img_multiply);
    SetLabel(t_statusText, "VICTORY!");
    SwingArrow();
    co_await engine::WaitSeconds{1.5f};
    Show(b_getNormal);
    if (b_getNormal != nullptr && b_getNormal->ChildCount() > 0) {
        SetLabel(&b_getNormal->Child(0), std::to_string(money) + " is enough");
    }
}

engine::RectTransform* CompletePanel::ArrowRect() const {
    return multiplierArrow != nullptr ? multiplierArrow->GetComponent<engine::RectTransform>() : nullptr;
}

void CompletePanel::SwingArrow() {
    engine::RectTransform* arrow = ArrowRect();
    if (arrow == nullptr) {
        return;
    }
    // On a UI element the local horizontal position is its anchored one.
    engine::TweenManager::For(*Object().GetWorld())
        .To<float>([arrow] { return arrow->anchoredPosition.x; },
                   [arrow](float x) { arrow->anchoredPosition.x = x; }, kArrowEnd, kArrowLeg)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(*arrow)
        .OnUpdate([this] { ShowMultiplier(); });
}

void CompletePanel::ShowMultiplier() {
    const engine::RectTransform* arrow = ArrowRect();
    if (arrow == nullptr) {
        return;
    }
    // The count is kept up to date even when the label is missing.
    multiplyCount = MultiplierAt(arrow->anchoredPosition.x);
    if (multiplyText != nullptr) {
        multiplyText->SetText("Get x" + std::to_string(multiplyCount));
    }
}

void CompletePanel::GetButtonHandle() {
    StartRoutine(SceneLoadDelay(1.0f));
}

void CompletePanel::MultiplierGetButtonHandle() {
    if (engine::RectTransform* arrow = ArrowRect()) {
        // Uses the same target that SwingArrow set. With the tween gone its updates stop too, so
        // the label and multiplyCount stay at the value under the arrow.
        engine::TweenManager::For(*Object().GetWorld()).KillAll(static_cast<const engine::Component*>(arrow));
    }
    StartRoutine(SceneLoadDelay(1.0f));
}

void CompletePanel::FailedButtonHandle() {
    StartRoutine(SceneLoadDelay(1.0f));
}

void CompletePanel::ButtonDisable() {
    // Hidden buttons are disabled as well. If the multiplier button is pressed 0.8 s after it
    // appears, Opening still reveals the collect button at 1.5 s, before the reload at 1.8 s, and
    // it must not respond by then.
    for (engine::SceneObject* holder : {b_getNormal, b_getMultiply, b_fail}) {
        if (holder == nullptr) {
            continue;
        }
        if (auto* button = holder->GetComponent<engine::Button>()) {
            button->interactable = false;
        }
    }
}

engine::Routine CompletePanel::SceneLoadDelay(float delay) {
    // The buttons go dead before the wait, otherwise a second press could start another reload.
    ButtonDisable();
    SceneReload::CoverScreen();
    // The handlers pass 1 s, which equals SceneLoadLayer::kDuration, so the overlay has time to
    // cover the screen. Keep the two in step.
    co_await engine::WaitSeconds{delay};
    SceneReload::ReloadActiveScene(*Object().GetWorld());
}

}  // namespace stackfort
