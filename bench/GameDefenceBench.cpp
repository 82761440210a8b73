// One frame of the game scene with the defence at its busiest: the shipped world
// (Scenes/Game) as a headless run has it, its tower slots plus more of the shipped slot
// templates to make 40 towers, all at the top level and shooting; 1000 enemies of the shipped
// templates walking loops through the towers' ranges (given hit points enough to outlive the
// run, so that the count stays); 400 dropped bills lying about, settling as dropped bills do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "bench/FrameTimes.h"
#include "bench/GameBenchRun.h"
#include "engine/core/ObjectCloner.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/GameComponents.h"
#include "game/core/LevelManager.h"
#include "game/defence/Enemy.h"
#include "game/defence/RangedTowerAttack.h"
#include "game/defence/Turret.h"
#include "game/economy/Money.h"

namespace {

using engine::Vec3;

// Used both as the session's frame time and as the step passed to it, so the two agree.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kTowers = 40;
// 40 towers with 25 enemies each give the 1,000 enemies in the benchmark's name.
constexpr int kEnemiesPerTower = 25;
constexpr int kBills = 400;
constexpr int kTopLevel = 3;
constexpr float kLoopRadius = 4.0f;
// Eight points on a 4 m radius make sides of about 3.06 m, so a lap is about 24.5 m and eight laps
// about 196 m.
constexpr int kLoopPoints = 8;
constexpr int kLaps = 8;  // over a minute of walking at the slowest speed
const char* const kSlotKinds[] = {"Arrow", "CannonBall", "Catapult", "Electrics", "Fire", "Magic"};

// Owns the running game and its data folder, and fills the scene in the constructor, so that a
// finished object is ready to be timed frame by frame.
class GameDefence {
public:
    GameDefence()
        : data_(stackfort::bench::GameBenchRun::MakeDataDir()),
          session_(Options(data_), stackfort::GameIdentity()) {
        if (session_.Start(engine::AudioMode::Silent, false)) {
            throw std::runtime_error("the game scene does not start");
        }
        // Half a second of play before the scene is searched for live slots.
        Advance(30);
        // Seeding again here starts the draws that follow from a known state, however many the
        // first 30 frames used up.
        engine::Random::Seed(7);
        // Towers come first: the enemies and the bills are both placed round the positions
        // gathered in towers_.
        BuildTowers();
        Advance(5);
        SendEnemies();
        DropBills();
        // 240 frames are 4 seconds.
        Advance(240);  // the walks begin, the bills land and settle, the towers find targets
    }
    ~GameDefence() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it
    // under the other.
    GameDefence(const GameDefence&) = delete;
    GameDefence& operator=(const GameDefence&) = delete;

    engine::World& World() { return session_.GetWorld(); }
    void Frame() { session_.Step(kFrame); }

    int LiveEnemies() {
        return Count<stackfort::Enemy>([](const stackfort::Enemy& e) { return !e.isDead; });
    }
    // Counts live attack components; whether a tower has a target at the moment is not looked at.
    int ShootingTowers() {
        return Count<stackfort::RangedTowerAttack>([](const stackfort::RangedTowerAttack&) { return true; });
    }
    int BillsInPlay() {
        return Count<stackfort::Money>([](const stackfort::Money& m) {
            const auto* body = m.GetComponent<engine::Rigidbody>();
            return body != nullptr && body->IsActiveAndEnabled();
        });
    }

private:
    // Static because it runs in the constructor's initializer list, before the session exists; it
    // needs only the folder.
    static engine::RunOptions Options(const std::filesystem::path& data) {
        engine::RunOptions options = stackfort::bench::GameBenchRun::Options(data, kFrame);
        options.scene = "Scenes/Game";
        return options;
    }

    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }

    // Counts objects rather than components, as GetComponent gives one per object. The && chain
    // stops at the first failed test, so keep is never called with a missing or disabled
    // component.
    template <class T, class Keep>
    int Count(Keep keep) {
        int count = 0;
        for (const engine::SceneObject* object : session_.GetWorld().AllObjects(false)) {
            const T* component = object->GetComponent<T>();
            count += component != nullptr && component->IsActiveAndEnabled() && keep(*component) ? 1 : 0;
        }
        return count;
    }

    // The scene's slots that are live, then copies of the slot templates beside them.
    void BuildTowers() {
        // The slots are gathered before any copy is made, so the walk over the world's objects is
        // over when Instantiate adds to them.
        std::vector<stackfort::Turret*> turrets;
        for (engine::SceneObject* object : World().AllObjects(false)) {
            if (auto* turret = object->GetComponent<stackfort::Turret>();
                turret != nullptr && turret->IsActiveAndEnabled()) {
                turrets.push_back(turret);
            }
        }
        if (turrets.empty()) {
            throw std::runtime_error("the game scene has no live tower slot");
        }
        // Fixed before the list grows, so that copies are set beside the scene's own slots and
        // never beside other copies. If the scene already has 40 or more live slots, the loop adds
        // none.
        const std::size_t shipped = turrets.size();
        for (std::size_t i = 0; turrets.size() < kTowers; ++i) {
            const std::string path =
                std::string("Prefabs/TowerSlot/") + kSlotKinds[i % std::size(kSlotKinds)];
            const engine::SceneObject* prototype = engine::Resources::LoadTemplate(path);
            if (prototype == nullptr) {
                throw std::runtime_error(path + " does not load");
            }
            const engine::Transform& beside = turrets[i % shipped]->GetTransform();
            engine::SceneObject& slot = World().Instantiate(*prototype, beside.Parent());
            // Each copy turns 2.4 radians, about 137 degrees, from the one before, and the
            // distance grows by 1 m after each round of the shipped slots. With 10 shipped slots,
            // copy 23 stands beside slot 3 at 6 + 2 = 8 m and is of kind 23 % 6 = 5, "Magic".
            const float angle = static_cast<float>(i) * 2.4f;
            slot.GetTransform().SetPosition(beside.Position() + Vec3(std::cos(angle), 0.0f, std::sin(angle)) *
                                                                    (6.0f + static_cast<float>(i / shipped)));
            turrets.push_back(slot.GetComponent<stackfort::Turret>());
        }
        // Shipped slots and copies get the same set-up here, so their levels do not differ.
        for (stackfort::Turret* turret : turrets) {
            turret->SetSlot(10, kTopLevel, 0, nullptr);
            turret->SetStart();
            towers_.push_back(&turret->GetTransform());
        }
    }

    // Each tower's range gets its own loop of enemies, spread round it.
    void SendEnemies() {
        // Two templates for each of six islands make 12 kinds, all loaded before the first enemy
        // is made, so a missing one stops the set-up early.
        std::vector<const engine::SceneObject*> kinds;
        for (int island = 0; island < 6; ++island) {
            for (const char* suffix : {"", "Strong"}) {
                const std::string path = "Prefabs/Enemies/Island" + std::to_string(island) + suffix;
                const engine::SceneObject* prototype = engine::Resources::LoadTemplate(path);
                if (prototype == nullptr) {
                    throw std::runtime_error(path + " does not load");
                }
                kinds.push_back(prototype);
            }
        }
        int made = 0;
        for (const engine::Transform* tower : towers_) {
            const Vec3 centre = tower->Position();
            // made runs on from tower to tower, so the mix shifts: the second tower starts with
            // kind 25 % 12 = 1. Over 1,000 enemies each kind appears 83 or 84 times.
            for (int e = 0; e < kEnemiesPerTower; ++e, ++made) {
                // Enemies start evenly round the circle: number 5 of 25 starts a fifth of a turn,
                // 72 degrees, along.
                const float start = 6.2831853f * static_cast<float>(e) / kEnemiesPerTower;
                std::vector<Vec3> path;
                // The bound is inclusive: 65 points make 64 sides, which is eight whole laps
                // ending where they began.
                for (int p = 0; p <= kLoopPoints * kLaps; ++p) {
                    const float angle = start + 6.2831853f * static_cast<float>(p) / kLoopPoints;
                    path.push_back(centre + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * kLoopRadius);
                }
                engine::SceneObject& enemy =
                    World().Instantiate(*kinds[static_cast<std::size_t>(made) % kinds.size()]);
                enemy.GetTransform().SetPosition(path.front());
                auto* walker = enemy.GetComponent<stackfort::Enemy>();
                walker->hp = 1000000;
                walker->Move(path);
            }
        }
    }

    // Dropped as a dying enemy drops them, round the towers.
    void DropBills() {
        stackfort::LevelManager* levels = stackfort::LevelManager::instance;
        if (levels == nullptr) {
            throw std::runtime_error("the game scene has no LevelManager");
        }
        for (int i = 0; i < kBills; ++i) {
            // With exactly 40 towers each gets ten bills. Bills of one tower are 40 apart in i, so
            // their angles differ by 28 radians, about 164 degrees once whole turns are taken off,
            // and they do not land on one spot.
            const Vec3 centre = towers_[static_cast<std::size_t>(i) % towers_.size()]->Position();
            const float angle = static_cast<float>(i) * 0.7f;
            engine::SceneObject* bill = levels->ColliderMoneyGet();
            bill->GetTransform().SetPosition(centre +
                                             Vec3(std::cos(angle) * 2.0f, 1.0f, std::sin(angle) * 2.0f));
            // Activated only after it has been placed, so it does not become active at its former
            // position.
            bill->SetActive(true);
            levels->active_collider_money.emplace_back(bill);
            if (auto* money = bill->GetComponent<stackfort::Money>()) {
                money->MakeKinematicInTime();
            }
        }
    }

    // Must stay declared before session_: members are built in this order, and the session's
    // options are made from this path.
    std::filesystem::path data_;
    engine::RunSession session_;
    // Not owned: the transforms belong to objects in the session's world.
    std::vector<const engine::Transform*> towers_;
};

// One frame of 1/60 s as the headless runner steps it; the median and 90th percentile of
// single frames besides the mean.
void BM_GameFrame_1000Enemies40Towers400Bills(benchmark::State& state) {
    GameDefence game;
    stackfort::bench::TimeFrames(state, [&] { game.Frame(); });
    // The counts are read after the last timed frame, so they show whether the load lasted to the
    // end of the run.
    state.counters["enemies"] = game.LiveEnemies();
    state.counters["towers"] = game.ShootingTowers();
    state.counters["bills"] = game.BillsInPlay();
}
// 1,200 frames are 20 seconds of play. A fixed count also keeps the library from calling the
// function again and again to find one, which would rebuild the whole scene each time.
BENCHMARK(BM_GameFrame_1000Enemies40Towers400Bills)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
