/*
 * Links a component to its object and, through that, to the world that runs its routines and hears
 * of enabled changes. Without a world, routine calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the world is told, so the callback already sees the new state.
    enabled_ = enabled;
    if (object_ != nullptr && object_->GetWorld() != nullptr) {
        object_->GetWorld()->OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = object_ != nullptr ? object_->GetWorld() : nullptr;
    // The object is dereferenced only after the world test, which also covers a null object. A
    // refused routine yields an empty handle.
    if (world == nullptr || !object_->ActiveInHierarchy() || destroyed_) {
        // Same rule as deactivation: an inactive owner runs no routines.
        return {};
    }
    return world->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* world = object_ != nullptr ? object_->GetWorld() : nullptr) {
        world->Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (World* world = object_ != nullptr ? object_->GetWorld() : nullptr) {
        world->Routines().StopOwnedBy(this);
    }
}

}  // namespace engine
