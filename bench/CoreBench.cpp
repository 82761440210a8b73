/*
 * Times World::Step over a fixed tree of small components that move their own transforms. The tree
 * is built and stepped once before the timed loop, so neither the building nor the first step
 * counts in the result. The live component count is reported beside the time, to show what load
 * was measured.
 */
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// A typical light per-frame component: reads time and nudges its transform.
struct Drifter : engine::ComponentOf<Drifter> {
    static constexpr const char* kTypeName = "Drifter";
    float speed = 1.0f;
    void OnUpdate() override {
        engine::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() +
                           engine::Vec3(speed * engine::Clock::Current().DeltaTime(), 0, 0));
    }
    // The sign flips on each fixed step, so the drift turns back instead of carrying on one way.
    void OnFixedUpdate() override { speed = -speed; }
};

// 2,000 active components on 400 objects in 20 groups, one 1/60 s frame.
void BM_FrameOf2000Components(benchmark::State& state) {
    engine::World world;
    for (int g = 0; g < 20; ++g) {
        engine::SceneObject& group = world.CreateObject("Group" + std::to_string(g));
        for (int o = 0; o < 20; ++o) {
            engine::SceneObject& obj = world.CreateObject("Obj", &group.GetTransform());
            for (int c = 0; c < 5; ++c) {
                obj.AddComponent<Drifter>();
            }
        }
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
    state.counters["components"] = static_cast<double>(world.LiveComponentCount());
}
BENCHMARK(BM_FrameOf2000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
