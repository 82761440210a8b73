#include "samples/demo/DemoPatrol.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void DemoPatrol::Describe(TypeBuilder<DemoPatrol>& t) {
    t.Field("points", &DemoPatrol::points);
    t.Field("speed", &DemoPatrol::speed);
    t.Field("waypointsReached", &DemoPatrol::waypointsReached);
}

void DemoPatrol::OnStart() {
    if (points.size() < 2) {
        return;
    }
    TweenManager::Current()
        .MovePath(GetTransform(), points, speed, PathOptions{PathMode::TopDown, 10})
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .OnWaypoint([this](int) { ++waypointsReached; });
}

}  // namespace engine
