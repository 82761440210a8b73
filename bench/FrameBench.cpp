/*
 * Times whole frames of a mixed load: component updates, endless tweens, falling boxes and trigger
 * volumes, all driven by one World::Step. The scene is filled from a seeded generator before the
 * timed loop, and the physics world and tween manager are attached to the world before any object
 * is made. The tallies kept by the components exist to give the callbacks some work; only the
 * component and tween counts are reported.
 */
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Random.h"
#include "engine/tween/TweenManager.h"

namespace {

struct Busy : engine::ComponentOf<Busy> {
    static constexpr const char* kTypeName = "Busy";
    float phase = 0.0f;
    void OnUpdate() override { phase += engine::Clock::Current().DeltaTime(); }
};

struct TriggerTally : engine::ComponentOf<TriggerTally> {
    static constexpr const char* kTypeName = "TriggerTally";
    int stays = 0;
    void OnTriggerStay(engine::Collider&) override { ++stays; }
};

// The frame the engine is sized for: 2,000 active components, 1,000 running tweens, 500 bodies
// (dynamic bills falling on the ground and kinematic walkers) and 50 trigger volumes with their
// notifications, at 60 frames per second.
void BM_FullFrame(benchmark::State& state) {
    // Seeded before the first draw, so that the bodies start at the same places on every run.
    engine::Random::Seed(1);
    engine::World world;
    engine::PhysicsWorld physics(world);
    engine::TweenManager& tweens = engine::TweenManager::For(world);

    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});

    // A grid of ten by five pads, 8 m apart: pad 23 stands at x = 3 * 8 - 40 = -16 and z = 2 * 8 -
    // 20 = -4. With a radius of 2.5 m, neighbouring pads do not overlap.
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& pad = world.CreateObject("Pad");
        pad.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 8.0f - 40.0f, 0.5f, static_cast<float>(i / 10) * 8.0f - 20.0f});
        auto& trigger = pad.AddComponent<engine::SphereCollider>();
        trigger.SetRadius(2.5f);
        trigger.SetTrigger(true);
        pad.AddComponent<TriggerTally>();
    }
    for (int i = 0; i < 500; ++i) {
        engine::SceneObject& body = world.CreateObject("Body");
        const engine::Vec3 at(engine::Random::Range(-45.0f, 45.0f), engine::Random::Range(0.5f, 6.0f),
                              engine::Random::Range(-25.0f, 25.0f));
        body.GetTransform().SetPosition(at);
        body.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.1f, 0.2f});
        auto& rb = body.AddComponent<engine::Rigidbody>();
        if (i % 2 == 0) {
            // Half are walkers moved by tweens, the other half bills left to physics.
            rb.SetKinematic(true);
            // Endless and back and forth, so the 250 walkers stay near their starting places and
            // their tweens never finish.
            tweens.Move(body.GetTransform(), at + engine::Vec3(6, 0, 0), 3.0f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
        for (int c = 0; c < 4; ++c) {
            body.AddComponent<Busy>();
        }
    }
    // The 750 rotations bring the 250 moves above up to 1,000 tweens without adding more bodies.
    for (int i = 0; i < 750; ++i) {
        engine::SceneObject& spinner = world.CreateObject("Spinner");
        spinner.AddComponent<Busy>();
        tweens.Rotate(spinner.GetTransform(), engine::Vec3(0, 180, 0), 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
    state.counters["components"] = static_cast<double>(world.LiveComponentCount());
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
