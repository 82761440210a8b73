/*
 * Times one tween update with 1,000 tweens of five kinds running. The benchmark creates them in
 * one world, steps that world once to start them, then times the manager's Advance alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::LoopType;
using engine::Vec3;

// 1,000 running tweens of the kinds the game keeps busy (moves, scales, turns, value tweens
// and path walks), each looping without end so that every frame advances all of them.
void BM_FrameOf1000Tweens(benchmark::State& state) {
    engine::World world;
    engine::TweenManager& tweens = engine::TweenManager::For(world);
    std::vector<float> values(150, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject& object = world.CreateObject("Tweened");
        engine::Transform& t = object.GetTransform();
        const float f = static_cast<float>(i);
        if (i < 250) {
            // Durations run from 1.0 to 1.249, so these tweens drift apart instead of all turning
            // round in the same frame.
            tweens.Move(t, Vec3(f, 1, -f), 1.0f + f * 0.001f).SetLoops(-1, LoopType::Yoyo);
        } else if (i < 500) {
            tweens.Scale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
        } else if (i < 750) {
            tweens.Rotate(t, Vec3(0, f, 0), 1.5f).SetLoops(-1, LoopType::Yoyo);
        } else if (i < 900) {
            // Indices 750 to 899 map to slots 0 to 149. The setter keeps this raw pointer, so the
            // vector must not be resized after this.
            float* value = &values[static_cast<std::size_t>(i - 750)];
            tweens.FromTo(0.0f, 1.0f, 0.2f, [value](float v) { *value = v; }).SetLoops(-1, LoopType::Restart);
        } else {
            tweens
                .MovePath(t, {{0, 0, 0}, {f, 0, 2}, {f, 0, 8}, {0, 0, 12}}, 2.5f,
                          {engine::PathMode::TopDown, 5})
                .SetSpeedBased()
                .SetLoops(-1, LoopType::Yoyo)
                .OnWaypoint([](int) {});
        }
    }
    world.Step(1.0 / 60.0);  // every tween started
    for (auto _ : state) {
        // Called directly instead of through World::Step, which keeps the rest of a frame out of
        // the measurement.
        tweens.Advance(1.0f / 60.0f);
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_FrameOf1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
