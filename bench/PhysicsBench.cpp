#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

// Counts the trigger calls it receives and looks at each other collider's tag, as the game's
// handlers do.
struct TouchCounter : engine::ComponentOf<TouchCounter> {
    static constexpr const char* kTypeName = "TouchCounter";
    long calls = 0;
    long money = 0;
    void Count(engine::Collider& other) {
        ++calls;
        money += other.CompareTag("Money") ? 1 : 0;
    }
    void OnTriggerEnter(engine::Collider& other) override { Count(other); }
    void OnTriggerStay(engine::Collider& other) override { Count(other); }
    void OnTriggerExit(engine::Collider& other) override { Count(other); }
};

// 500 bills lying on the ground in a 25 x 20 grid, 50 trigger volumes wandering over them.
struct BillField {
    engine::World world;
    engine::PhysicsWorld physics{world};
    std::vector<engine::Rigidbody*> bills;
    std::vector<engine::Transform*> zones;
    std::vector<TouchCounter*> counters;
    int frame = 0;

    BillField() {
        engine::SceneObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(60.0f, 1.0f, 60.0f));
        for (int i = 0; i < 500; ++i) {
            engine::SceneObject& bill = world.CreateObject("Bill");
            bill.SetTag("Money");
            bill.GetTransform().SetPosition(Vec3(static_cast<float>(i % 25) - 12.0f,
                                                 0.5f + 0.01f * static_cast<float>(i % 7),
                                                 static_cast<float>(i / 25) - 10.0f));
            bill.GetTransform().SetEulerAngles(Vec3(0.0f, static_cast<float>(i * 37 % 360), 0.0f));
            bill.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.3f, 0.05f, 0.15f));
            auto& body = bill.AddComponent<engine::Rigidbody>();
            body.SetMass(0.1f);
            counters.push_back(&bill.AddComponent<TouchCounter>());
            bills.push_back(&body);
        }
        for (int i = 0; i < 50; ++i) {
            engine::SceneObject& zone = world.CreateObject("Zone");
            auto& sphere = zone.AddComponent<engine::SphereCollider>();
            sphere.SetRadius(1.0f);
            sphere.SetTrigger(true);
            counters.push_back(&zone.AddComponent<TouchCounter>());
            zones.push_back(&zone.GetTransform());
        }
        MoveZones();
        for (int i = 0; i < 150; ++i) {  // three seconds: the bills land and settle
            Frame();
        }
    }
    // The game moves its trigger volumes by their transforms every frame.
    void MoveZones() {
        const float t = static_cast<float>(frame) * 0.02f;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const float phase = static_cast<float>(i) * 0.7f;
            zones[i]->SetPosition(Vec3(static_cast<float>(i % 10) * 2.4f - 11.0f + std::sin(t + phase), 0.2f,
                                       static_cast<float>(i / 10) * 4.0f - 9.0f + std::cos(t + phase)));
        }
    }
    // One frame of exactly one fixed step: the triggers move, the physics steps and notifies.
    void Frame() {
        ++frame;
        MoveZones();
        world.Step(world.GetClock().FixedDeltaTime());
    }
    long Calls() const {
        long total = 0;
        for (const TouchCounter* c : counters) {
            total += c->calls;
        }
        return total;
    }
};

void Report(benchmark::State& state, const BillField& field, long callsBefore) {
    const auto asleep = std::count_if(field.bills.begin(), field.bills.end(),
                                      [](const engine::Rigidbody* b) { return b->IsSleeping(); });
    state.counters["bodies"] = static_cast<double>(field.bills.size());
    state.counters["triggers"] = static_cast<double>(field.zones.size());
    state.counters["asleep"] = static_cast<double>(asleep);
    state.counters["calls/step"] = benchmark::Counter(static_cast<double>(field.Calls() - callsBefore),
                                                      benchmark::Counter::kAvgIterations);
}

// The bills lie still and have gone to sleep, as dropped bills do (the game then also makes
// them kinematic); the triggers keep moving over them and report every touch.
void BM_PhysicsStep_500SettledBodies50Triggers(benchmark::State& state) {
    BillField field;
    const long before = field.Calls();
    for (auto _ : state) {
        field.Frame();
    }
    Report(state, field, before);
}
BENCHMARK(BM_PhysicsStep_500SettledBodies50Triggers)->Unit(benchmark::kMicrosecond);

// The worst case: every body kept awake, so every contact is solved every step.
void BM_PhysicsStep_500AwakeBodies50Triggers(benchmark::State& state) {
    BillField field;
    const long before = field.Calls();
    for (auto _ : state) {
        for (engine::Rigidbody* bill : field.bills) {
            bill->WakeUp();
        }
        field.Frame();
    }
    Report(state, field, before);
}
BENCHMARK(BM_PhysicsStep_500AwakeBodies50Triggers)->Unit(benchmark::kMicrosecond);

// The game's world as the physics sees it: six islands of 60 static boxes (shore walls,
// grounds, generator bodies), held two and three levels below their island as authored, and
// one character's trigger walking among them. Nothing static moves, so a step should cost
// little more than the moving trigger.
struct StaticIslands {
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::Transform* walker = nullptr;
    int frame = 0;

    StaticIslands() {
        for (int island = 0; island < 6; ++island) {
            engine::SceneObject& root = world.CreateObject("Island");
            root.GetTransform().SetPosition(Vec3(static_cast<float>(island) * 30.0f, 0.0f, 0.0f));
            root.GetTransform().SetEulerAngles(Vec3(0.0f, static_cast<float>(island) * 15.0f, 0.0f));
            for (int group = 0; group < 6; ++group) {
                engine::SceneObject& holder = world.CreateObject("Group", &root.GetTransform());
                holder.GetTransform().SetLocalPosition(
                    Vec3(static_cast<float>(group) * 3.0f - 8.0f, 0.0f, 0.0f));
                for (int piece = 0; piece < 10; ++piece) {
                    engine::Transform* parent = &holder.GetTransform();
                    if (piece % 2 == 1) {
                        parent = &world.CreateObject("Part", parent).GetTransform();
                        parent->SetLocalScale(Vec3(1.5f, 1.0f, 1.5f));
                    }
                    engine::SceneObject& wall = world.CreateObject("Wall", parent);
                    wall.GetTransform().SetLocalPosition(
                        Vec3(0.0f, 0.5f, static_cast<float>(piece) * 2.0f - 9.0f));
                    wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(1.0f, 1.0f, 0.5f));
                }
            }
        }
        engine::SceneObject& character = world.CreateObject("Character");
        auto& sense = character.AddComponent<engine::SphereCollider>();
        sense.SetRadius(1.0f);
        sense.SetTrigger(true);
        character.AddComponent<TouchCounter>();
        walker = &character.GetTransform();
        for (int i = 0; i < 10; ++i) {
            Frame();
        }
    }
    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame) * 0.02f;
        walker->SetPosition(Vec3(75.0f + 70.0f * std::sin(t * 0.1f), 0.5f, 6.0f * std::cos(t)));
        world.Step(world.GetClock().FixedDeltaTime());
    }
};

void BM_PhysicsStep_360StaticCollidersInIslands(benchmark::State& state) {
    StaticIslands islands;
    for (auto _ : state) {
        islands.Frame();
    }
    state.counters["colliders"] = static_cast<double>(islands.physics.ColliderCount());
}
BENCHMARK(BM_PhysicsStep_360StaticCollidersInIslands)->Unit(benchmark::kMicrosecond);

}  // namespace
