/*
 * Toggles the object's first child from an endless routine that OnStart launches, and counts the
 * switch-ons in a field that Describe also publishes.
 */
#include "samples/demo/DemoBlinker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenManager.h"

namespace samples {

void DemoBlinker::Describe(engine::TypeBuilder<DemoBlinker>& t) {
    t.Field("interval", &DemoBlinker::interval);
    t.Field("blinks", &DemoBlinker::blinks);
}

void DemoBlinker::OnStart() {
    StartRoutine(Blink());
}

engine::Routine DemoBlinker::Blink() {
    while (true) {
        // Waiting comes first in every round, so the continue below cannot spin without yielding.
        // The interval is read anew each time, so a change takes effect from the next wait.
        co_await engine::WaitSeconds{interval};
        if (Object().ChildCount() == 0) {
            continue;
        }
        engine::SceneObject& light = Object().Child(0);
        light.SetActive(!light.ActiveSelf());
        if (light.ActiveSelf()) {
            ++blinks;
            engine::TweenManager::Current().PunchScale(GetTransform(), engine::Vec3(0.2f), 0.3f, 6, 0.5f);
        }
    }
}

}  // namespace samples
