#include "samples/demo/DemoBlinker.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void DemoBlinker::Describe(TypeBuilder<DemoBlinker>& t) {
    t.Field("interval", &DemoBlinker::interval);
    t.Field("blinks", &DemoBlinker::blinks);
}

void DemoBlinker::OnStart() {
    StartRoutine(Blink());
}

Routine DemoBlinker::Blink() {
    while (true) {
        co_await WaitSeconds{interval};
        if (Object().ChildCount() == 0) {
            continue;
        }
        SceneObject& light = Object().Child(0);
        light.SetActive(!light.ActiveSelf());
        if (light.ActiveSelf()) {
            ++blinks;
            TweenManager::Current().PunchScale(GetTransform(), Vec3(0.2f), 0.3f, 6, 0.5f);
        }
    }
}

}  // namespace engine
