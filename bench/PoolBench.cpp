// The money pools of the level run state on the shipped bill templates: taking and returning
// one bill (ordinary, and dropped with its physics body), and making all 400 pooled bills, the
// work of the game scene's first frame.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/core/LevelManager.h"
#include "game/ui/SceneLoadLayer.h"

namespace {

void RegisterOnce() {
    static const bool registered = [] {
        engine::EngineComponents::Register();
        stackfort::GameComponents::Register();
        if (engine::Resources::LoadTemplate(stackfort::LevelManager::kMoneyTemplatePath) == nullptr ||
            engine::Resources::LoadTemplate(stackfort::LevelManager::kDropMoneyTemplatePath) == nullptr) {
            throw std::runtime_error("the bill templates do not load");
        }
        return true;
    }();
    (void)registered;
}

// The run state with the scene's overlay, as in the game scene, past its first frame.
stackfort::LevelManager& StartedLevel(engine::World& world) {
    engine::SceneObject& overlay = world.CreateObject("SceneLoad");
    world.CreateObject("Image", &overlay.GetTransform());
    overlay.AddComponent<stackfort::SceneLoadLayer>();
    auto& manager = world.CreateObject("LevelManager").AddComponent<stackfort::LevelManager>();
    world.Step(1.0 / 60.0);
    return manager;
}

// Arg 0: take and return; arg 1: also switched on in between, as every user of a bill does.
void BM_MoneyRoundTrip(benchmark::State& state) {
    RegisterOnce();
    engine::World world;
    stackfort::LevelManager& manager = StartedLevel(world);
    const bool activate = state.range(0) != 0;
    for (auto _ : state) {
        engine::SceneObject* bill = manager.GetMoney();
        if (activate) {
            bill->SetActive(true);
        }
        manager.AddMoneyToPool(*bill);
    }
    state.counters["pooled"] = static_cast<double>(manager.MoneyPoolCount());
}
BENCHMARK(BM_MoneyRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// A dropped bill thrown into a world with physics and picked up again.
void BM_DroppedMoneyRoundTrip(benchmark::State& state) {
    RegisterOnce();
    engine::World world;
    engine::PhysicsWorld physics(world);
    stackfort::LevelManager& manager = StartedLevel(world);
    for (auto _ : state) {
        engine::SceneObject* bill = manager.ColliderMoneyGet();
        bill->SetActive(true);
        manager.active_collider_money.emplace_back(bill);
        manager.ColliderMoneyGetBack(*bill);
    }
    state.counters["pooled"] = static_cast<double>(manager.DropMoneyPoolCount());
}
BENCHMARK(BM_DroppedMoneyRoundTrip)->Unit(benchmark::kNanosecond);

// The run state's creation and first frame: 150 ordinary and 250 dropped bills.
void BM_CreatePoolsOf400Bills(benchmark::State& state) {
    RegisterOnce();
    for (auto _ : state) {
        engine::World world;
        StartedLevel(world);
        state.PauseTiming();
        // Tearing the world down is not part of the set-up being measured.
        world.UnloadScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreatePoolsOf400Bills)->Unit(benchmark::kMicrosecond);

}  // namespace
