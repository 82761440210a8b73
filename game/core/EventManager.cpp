/*
 * Stores the static events and the pointer to the newest hub, and forwards each listener call to
 * its event. The events belong to no single hub, so subscriptions outlast the hub's destruction.
 */
#include "game/core/EventManager.h"

namespace stackfort {

EventManager* EventManager::instance = nullptr;
engine::Event<float> EventManager::Move;
engine::Event<float> EventManager::MoveReset;
engine::Event<bool> EventManager::SwordSetter;
engine::Event<> EventManager::CheckForSpawn;
engine::Event<bool> EventManager::SampleEvent;

void EventManager::MoveListener(float x, float /*z*/) {
    Move.Raise(x);
}
void EventManager::MoveResetListener(float value) {
    MoveReset.Raise(value);
}
void EventManager::SwordSetterListener(bool status) {
    SwordSetter.Raise(status);
}
void EventManager::ChechForSpawnListener() {
    CheckForSpawn.Raise();
}

void EventManager::OnCreate() {
    // The newest hub wins: one per load of the game scene.
    instance = this;
}

void EventManager::OnDestroy() {
    // A newer hub may already hold the pointer, and an older one must not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
