/*
 * Turns trigger contacts into pick-ups and paced calls to pay points. OnTriggerEnter collects
 * money at once and remembers an interactable; OnTriggerStay gathers step time in timer_ and, when
 * enough is there, calls HandleTriggerStay on the trigger's parent; OnTriggerExit sets the timers
 * back. CanProgress gates the stays, and ActivateTurretSilhouette looks up the parent slot for
 * both showing and hiding. The object also registers as InteractionPitch::current, through which
 * pitchTimer can be read.
 */
#include "game/player/PlayerCollideControl.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/DataController.h"
#include "game/core/InteractableArea.h"
#include "game/defence/Turret.h"
#include "game/economy/Money.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/presentation/AudioManager.h"

namespace stackfort {

PlayerCollideControl* PlayerCollideControl::instance = nullptr;

namespace {
constexpr const char* kMoneyTag = "Money";
constexpr const char* kInteractableTag = "Interactable";

void FillLabel(const engine::SceneObject& trigger, float amount) {
    if (auto* label = trigger.GetComponent<CanvasControl>()) {
        label->ChangeFillAmount(amount);
    }
}
}  // namespace

void PlayerCollideControl::Describe(engine::TypeBuilder<PlayerCollideControl>& t) {
    t.ReadOnly<float>("timer", [](const PlayerCollideControl& c) { return c.timer_; });
    t.ReadOnly<float>("startDelay", [](const PlayerCollideControl& c) { return c.startDelay_; });
    t.ReadOnly<float>("pitchTimer", [](const PlayerCollideControl& c) { return c.pitchTimer; });
}

void PlayerCollideControl::OnCreate() {
    instance = this;
    InteractionPitch::current = this;
}

void PlayerCollideControl::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    if (InteractionPitch::current == this) {
        InteractionPitch::current = nullptr;
    }
}

void PlayerCollideControl::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& touched = other.Object();
    if (touched.CompareTag(kMoneyTag)) {
        if (auto* money = touched.GetComponent<Money>()) {
            money->ReplaceMe();
        }
    }
    if (touched.CompareTag(kInteractableTag)) {
        t_other_ = &touched;
    }
}

void PlayerCollideControl::OnTriggerStay(engine::Collider& other) {
    engine::SceneObject& trigger = other.Object();
    // A stay that CanProgress refuses adds no time, moves no label and leaves the time already
    // gathered as it is.
    if (!trigger.CompareTag(kInteractableTag) || !CanProgress(trigger)) {
        return;
    }
    const float step = Object().GetWorld()->GetClock().DeltaTime();
    timer_ += step;
    // Once startDelay_ is 0 the label stays full; the test also keeps the division away from zero.
    FillLabel(trigger, startDelay_ > 0.0f ? std::clamp(timer_ / startDelay_, 0.0f, 1.0f) : 1.0f);
    ActivateTurretSilhouette(&trigger, true);
    // With steps of 0.02 s the first tick comes on the 38th stay, at 0.76, and later ones on every
    // third, at 0.06.
    if (timer_ < kInteractRate || timer_ < startDelay_) {
        return;
    }
    startDelay_ = 0.0f;
    // Counted before the pay point is called, so pitchTimer is already above 0 during the first
    // tick.
    pitchTimer += step;
    if (engine::SceneObject* payPoint = trigger.ParentObject()) {
        if (auto* area = payPoint->GetComponent<InteractableArea>()) {
            area->HandleTriggerStay();
        }
    }
    timer_ = 0.0f;
}

void PlayerCollideControl::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag(kInteractableTag)) {
        return;
    }
    pitchTimer = 0.0f;
    timer_ = 0.0f;
    startDelay_ = kStartDelay;
    AudioManager::PitchReset();
    if (engine::SceneObject* entered = t_other_.Get()) {
        FillLabel(*entered, 0.0f);
    }
    t_other_ = {};
    // Works for a leave without a tower too: an empty reference reaches ActivateTurretSilhouette
    // as null and ends there.
    ActivateTurretSilhouette(lastInteractedTurret_.Get(), false);
}

bool PlayerCollideControl::CanProgress(const engine::SceneObject& trigger) const {
    const engine::SceneObject* payPoint = trigger.ParentObject();
    if (payPoint == nullptr || payPoint->GetComponent<Bridge>() == nullptr) {
        return true;
    }
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    if (remote == nullptr || !remote->islandUnlockDependencyActive) {
        return true;
    }
    return DataController::gameData.bridgeAffordable;
}

void PlayerCollideControl::ActivateTurretSilhouette(engine::SceneObject* trigger, bool status) {
    engine::SceneObject* slot = trigger != nullptr ? trigger->ParentObject() : nullptr;
    Turret* turret = slot != nullptr ? slot->GetComponent<Turret>() : nullptr;
    if (turret == nullptr) {
        return;
    }
    // Keeps the trigger, not the slot, because the hiding call passes it back here and finds the
    // slot through its parent.
    lastInteractedTurret_ = trigger;
    turret->ActivateSilhouette(status);
}

}  // namespace stackfort
