#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Vec3;

// A tower's range volume: it hears of every enemy inside it on every physics step and keeps the
// first one as its target, as a shooting tower does.
struct RangeCounter : engine::ComponentOf<RangeCounter> {
    static constexpr const char* kTypeName = "RangeCounter";
    long stays = 0;
    const engine::Collider* target = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        if (target == nullptr) {
            target = &other;
        }
    }
    void OnTriggerStay(engine::Collider& other) override {
        ++stays;
        if (target == nullptr && other.CompareTag("Enemy")) {
            target = &other;
        }
    }
    void OnTriggerExit(engine::Collider& other) override {
        if (target == &other) {
            target = nullptr;
        }
    }
};

// The defence at its busiest, built from engine parts: 20 lanes, each a closed walk of 60 m
// with 50 enemies on it (kinematic trigger capsules on layer Enemy, walked by path tweens at
// 2.5 m/s) and two towers beside it (trigger spheres on layer Tower), 100 projectiles flying
// from the towers onto the lanes (trigger spheres on layer Projectile, moved by tweens) and 400
// bills dropped in piles beside the lanes and settled on the ground, then three piles in four
// made kinematic as the game does with bills at rest. The layers meet as the game's collision
// matrix says.
struct DefenceField {
    static constexpr int kLanes = 20;
    static constexpr int kEnemiesPerLane = 50;
    static constexpr int kTowersPerLane = 2;
    static constexpr int kProjectiles = 100;
    static constexpr int kBills = 400;
    static constexpr double kFrame = 1.0 / 60.0;

    engine::World world;
    engine::PhysicsWorld physics{world, LoadMatrix()};
    engine::TweenManager& tweens = engine::TweenManager::For(world);
    std::vector<RangeCounter*> towers;
    std::vector<engine::Rigidbody*> bills;

    static engine::CollisionMatrix LoadMatrix() {
        auto matrix = engine::CollisionMatrix::LoadFile(std::filesystem::path(STACKFORT_SOURCE_DIR) /
                                                        "assets/Settings/CollisionMatrix.json");
        if (!matrix) {
            throw std::runtime_error(matrix.GetError());
        }
        return *matrix;
    }
    int Layer(const char* name) const { return physics.Matrix().LayerIndex(name); }

    static Vec3 LaneOrigin(int lane) {
        return Vec3(static_cast<float>(lane % 5) * 36.0f - 72.0f, 0.0f,
                    static_cast<float>(lane / 5) * 30.0f - 45.0f);
    }
    // The lane's corners, walked in order and back to the first: a 24 m by 6 m loop.
    static std::vector<Vec3> Corners(Vec3 origin) {
        return {origin + Vec3(-12.0f, 0.0f, -3.0f), origin + Vec3(12.0f, 0.0f, -3.0f),
                origin + Vec3(12.0f, 0.0f, 3.0f), origin + Vec3(-12.0f, 0.0f, 3.0f)};
    }
    // The point at `distance` metres along the loop, and the index of the corner after it.
    static Vec3 AlongLoop(const std::vector<Vec3>& corners, float distance, std::size_t& next) {
        for (std::size_t i = 0;; i = (i + 1) % corners.size()) {
            const Vec3 from = corners[i];
            const Vec3 to = corners[(i + 1) % corners.size()];
            const float length = glm::length(to - from);
            if (distance <= length) {
                next = (i + 1) % corners.size();
                return from + (to - from) * (distance / length);
            }
            distance -= length;
        }
    }

    DefenceField() {
        engine::SceneObject& ground = world.CreateObject("Ground");
        ground.SetLayer(Layer("Ground"));
        ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(220.0f, 1.0f, 160.0f));
        for (int lane = 0; lane < kLanes; ++lane) {
            AddLane(lane);
        }
        for (int i = 0; i < 150; ++i) {  // 2.5 seconds: the bills land and settle
            world.Step(kFrame);
        }
        for (std::size_t i = 0; i < bills.size(); ++i) {
            if ((i / (kBills / kLanes)) % 4 != 0) {
                bills[i]->SetKinematic(true);
            }
        }
        for (int i = 0; i < 30; ++i) {
            world.Step(kFrame);
        }
    }

    void AddLane(int lane) {
        const Vec3 origin = LaneOrigin(lane);
        const std::vector<Vec3> corners = Corners(origin);
        constexpr float kLoop = 60.0f;
        for (int e = 0; e < kEnemiesPerLane; ++e) {
            // Each enemy starts at its own place on the loop and walks round it from there.
            std::size_t next = 0;
            const Vec3 start =
                AlongLoop(corners, kLoop * static_cast<float>(e) / static_cast<float>(kEnemiesPerLane), next);
            std::vector<Vec3> path{start};
            for (std::size_t k = 0; k < corners.size(); ++k) {
                path.push_back(corners[(next + k) % corners.size()]);
            }
            path.push_back(start);
            engine::SceneObject& enemy = world.CreateObject("Enemy");
            enemy.SetTag("Enemy");
            enemy.SetLayer(Layer("Enemy"));
            enemy.GetTransform().SetPosition(start + Vec3(0.0f, 0.9f, 0.0f));
            auto& capsule = enemy.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.35f);
            capsule.SetHeight(1.8f);
            capsule.SetTrigger(true);
            enemy.AddComponent<engine::Rigidbody>().SetKinematic(true);
            tweens
                .MovePath(enemy.GetTransform(), path, 2.5f,
                          engine::PathOptions{engine::PathMode::TopDown, 10})
                .SetSpeedBased()
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
        }
        for (int t = 0; t < kTowersPerLane; ++t) {
            engine::SceneObject& tower = world.CreateObject("Tower");
            tower.SetLayer(Layer("Tower"));
            const Vec3 at = origin + Vec3(t == 0 ? -7.0f : 7.0f, 0.5f, 0.0f);
            tower.GetTransform().SetPosition(at);
            auto& range = tower.AddComponent<engine::SphereCollider>();
            range.SetRadius(8.0f);
            range.SetTrigger(true);
            towers.push_back(&tower.AddComponent<RangeCounter>());
            for (int p = 0; p < kProjectiles / (kLanes * kTowersPerLane); ++p) {
                engine::SceneObject& shot = world.CreateObject("Projectile");
                shot.SetLayer(Layer("Projectile"));
                shot.GetTransform().SetPosition(at + Vec3(0.0f, 1.5f, 0.0f));
                auto& ball = shot.AddComponent<engine::SphereCollider>();
                ball.SetRadius(0.15f);
                ball.SetTrigger(true);
                // Flights of different lengths, so that the shots are spread over their paths.
                tweens
                    .Move(shot.GetTransform(), at + Vec3(static_cast<float>(p) - 1.0f, 0.9f, -3.0f),
                          0.3f + 0.1f * static_cast<float>(p))
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart);
            }
        }
        // Bills still lying where they were dropped lie side by side; the others, in the piles
        // that are kinematic once settled, in four layers.
        const bool dropped = lane % 4 == 0;
        for (int b = 0; b < kBills / kLanes; ++b) {
            engine::SceneObject& bill = world.CreateObject("Bill");
            bill.SetTag("Money");
            bill.SetLayer(Layer("Money"));
            const float row = dropped ? static_cast<float>(b / 5) * 0.4f : 0.05f * static_cast<float>(b % 3);
            const float height = dropped ? 0.1f : 0.1f + 0.06f * static_cast<float>(b / 5);
            bill.GetTransform().SetPosition(
                origin + Vec3(static_cast<float>(b % 5) * 0.4f - 1.0f, height, -5.5f + row));
            bill.GetTransform().SetEulerAngles(Vec3(0.0f, static_cast<float>(b * 37 % 360), 0.0f));
            bill.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.3f, 0.05f, 0.15f));
            auto& body = bill.AddComponent<engine::Rigidbody>();
            body.SetMass(0.1f);
            bills.push_back(&body);
        }
    }

    long Stays() const {
        long total = 0;
        for (const RangeCounter* tower : towers) {
            total += tower->stays;
        }
        return total;
    }
};

// One frame as the headless runner takes it (1/60 s: the updates, the tweens and the fixed
// steps the frame holds). Besides the mean, the median and the 90th percentile of single frames.
void BM_DefenceFrame_1000Enemies40Towers400Bills(benchmark::State& state) {
    DefenceField field;
    const long staysBefore = field.Stays();
    stackfort::bench::TimeFrames(state, [&] { field.world.Step(DefenceField::kFrame); });
    state.counters["enemies"] = DefenceField::kLanes * DefenceField::kEnemiesPerLane;
    state.counters["colliders"] = static_cast<double>(field.physics.ColliderCount());
    state.counters["stays/frame"] = benchmark::Counter(static_cast<double>(field.Stays() - staysBefore),
                                                       benchmark::Counter::kAvgIterations);
    const auto awake = std::count_if(field.bills.begin(), field.bills.end(), [](const engine::Rigidbody* b) {
        return !b->IsKinematic() && !b->IsSleeping();
    });
    state.counters["billsAwake"] = static_cast<double>(awake);
}
BENCHMARK(BM_DefenceFrame_1000Enemies40Towers400Bills)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
