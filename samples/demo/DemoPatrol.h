#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace samples {

// Sample-scene walker: patrols a Catmull-Rom path back and forth forever at a constant speed,
// counting the waypoints it reaches.
class DemoPatrol : public engine::ComponentOf<DemoPatrol> {
public:
    static constexpr const char* kTypeName = "DemoPatrol";
    std::vector<engine::Vec3> points;
    float speed = 2.0f;
    int waypointsReached = 0;

    static void Describe(engine::TypeBuilder<DemoPatrol>& t);
    void OnStart() override;
};

}  // namespace samples
