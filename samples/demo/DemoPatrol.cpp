/*
 * Starts one endless path tween over the authored points when the component starts; from then on
 * the tween moves the object and its waypoint callback raises the counter.
 */
#include "samples/demo/DemoPatrol.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenManager.h"

namespace samples {

void DemoPatrol::Describe(engine::TypeBuilder<DemoPatrol>& t) {
    t.Field("points", &DemoPatrol::points);
    t.Field("speed", &DemoPatrol::speed);
    t.Field("waypointsReached", &DemoPatrol::waypointsReached);
}

void DemoPatrol::OnStart() {
    // A path needs two points. They are checked only here, so code that adds this component has to
    // fill them before OnStart runs.
    if (points.size() < 2) {
        return;
    }
    engine::TweenManager::Current()
        .MovePath(GetTransform(), points, speed, engine::PathOptions{engine::PathMode::TopDown, 10})
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnWaypoint([this](int) { ++waypointsReached; });
}

}  // namespace samples
