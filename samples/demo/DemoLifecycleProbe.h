#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace samples {

// Sample-scene probe: counts its lifecycle calls, so a scene dump shows the frame's shape
// (one create and start, a fixed update every 0.02 s, an update and late update per frame).
class DemoLifecycleProbe : public engine::ComponentOf<DemoLifecycleProbe> {
public:
    static constexpr const char* kTypeName = "DemoLifecycleProbe";
    int creates = 0;
    int starts = 0;
    int fixedUpdates = 0;
    int updates = 0;
    int lateUpdates = 0;

    static void Describe(engine::TypeBuilder<DemoLifecycleProbe>& t);
    void OnCreate() override { ++creates; }
    void OnStart() override { ++starts; }
    void OnFixedUpdate() override { ++fixedUpdates; }
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lateUpdates; }
};

}  // namespace samples
