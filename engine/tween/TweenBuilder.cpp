/*
 * Passes options on to a tween that the manager owns. Each call looks the tween up again by id
 * instead of keeping a pointer, so a call on an ended tween changes nothing. Bad delays and loop
 * counts are replaced here with a warning, as Tween stores what it is given unchecked. Setting a
 * target also updates the manager's own list of targets.
 */
#include "engine/tween/TweenBuilder.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// An ended tween stays in the manager until a later pass removes it, so being found is not enough.
Tween* TweenBuilder::Find() const {
    Tween* tween = manager_->Find(id_);
    return tween != nullptr && tween->IsActive() ? tween : nullptr;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    if (Tween* t = Find(); t != nullptr && !t->HasStarted()) {
        // The negated test also catches NaN, which fails every ordered comparison.
        if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
            Log::Warning("tween delay " + std::to_string(seconds) + " is not a non-negative number; using 0");
            seconds = 0.0f;
        }
        t->SetDelay(seconds);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    if (Tween* t = Find()) {
        t->SetEase(ease);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(const AnimationCurve& curve) {
    if (Tween* t = Find()) {
        t->SetEase(curve);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetLoops(int count, LoopType type) {
    if (Tween* t = Find()) {
        if (count == 0 || count < -1) {
            Log::Warning("tween loop count " + std::to_string(count) +
                         " is neither >= 1 nor -1; playing once");
            count = 1;
        }
        t->SetLoops(count, type);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetSpeedBased(bool speedBased) {
    // Start reads the flag once to settle the duration, so a later change would have no effect.
    if (Tween* t = Find(); t != nullptr && !t->HasStarted()) {
        t->SetSpeedBased(speedBased);
    }
    return *this;
}

// Replaces the key both in the tween and in the list KillAll searches. A token set earlier stays,
// so the tween still stops when that token expires.
TweenBuilder& TweenBuilder::SetTarget(const void* key) {
    if (Tween* t = Find()) {
        t->SetTarget(key);
        manager_->NoteTarget(id_, key);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetTarget(const void* key, std::weak_ptr<void> token) {
    if (Tween* t = Find()) {
        t->SetTarget(key, std::move(token));
        manager_->NoteTarget(id_, key);
    }
    return *this;
}

// KillAll compares addresses, so it has to be given this same component.
TweenBuilder& TweenBuilder::SetTarget(const Component& component) {
    return SetTarget(&component, component.LifeToken());
}

TweenBuilder& TweenBuilder::SetTarget(const SceneObject& object) {
    return SetTarget(&object, object.LifeToken());
}

TweenBuilder& TweenBuilder::OnStart(std::function<void()> callback) {
    if (Tween* t = Find()) {
        t->OnStart(std::move(callback));
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(std::function<void()> callback) {
    if (Tween* t = Find()) {
        t->OnUpdate(std::move(callback));
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnWaypoint(std::function<void(int)> callback) {
    if (Tween* t = Find()) {
        t->OnWaypoint(std::move(callback));
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> callback) {
    if (Tween* t = Find()) {
        t->OnComplete(std::move(callback));
    }
    return *this;
}

}  // namespace engine
