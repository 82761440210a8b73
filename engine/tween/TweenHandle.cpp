/*
 * Forwards each call to whichever live manager still holds the id, and does nothing or answers
 * false when none does. An ended tween can still be found until it is removed, so IsActive asks
 * the manager about its state as well.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenHandle::IsActive() const {
    const TweenManager* manager = TweenManager::Holding(id_);
    return manager != nullptr && manager->IsActive(*this);
}

bool TweenHandle::IsPlaying() const {
    const TweenManager* manager = TweenManager::Holding(id_);
    return manager != nullptr && manager->IsPlaying(*this);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenManager* manager = TweenManager::Holding(id_)) {
        manager->Kill(*this, complete);
    }
}

void TweenHandle::Pause() const {
    if (TweenManager* manager = TweenManager::Holding(id_)) {
        manager->Pause(*this);
    }
}

void TweenHandle::Play() const {
    if (TweenManager* manager = TweenManager::Holding(id_)) {
        manager->Play(*this);
    }
}

}  // namespace engine
