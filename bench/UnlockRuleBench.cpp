// One frame of the game scene with three islands open (bridges of islands 0 to 2 open, their
// spawners on, the character on island 2, the run started), with the time-based unlock rule
// counting down the next bridge, which saves the whole save file on every frame, and the same
// frame with the rule switched off. The figures are the frame's median and 90th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "bench/FrameTimes.h"
#include "bench/GameBenchRun.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/defence/Enemy.h"
#include "game/islands/TestingManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kIslandsOpen = 3;
// The start tap, the camera's opening move, and the first enemies ashore.
constexpr int kWarmUpFrames = 12 * 60;

using stackfort::bench::GameBenchRun;

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

engine::RunOptions Options(const std::filesystem::path& data) {
    engine::RunOptions options = GameBenchRun::Options(data, kFrame);
    options.inputScript = (data / "start.jsonl").string();
    return options;
}

class ThreeIslands {
public:
    explicit ThreeIslands(bool timeRule) : data_(GameBenchRun::MakeDataDir()) {
        Write(data_ / "start.jsonl", R"({"t": 3.5, "tap": "Canvas/PreStart/Panel/StartButton"})"
                                     "\n");
        Write(data_ / "settings.json", R"({"tutorialCounter": 4, "firstTimeLoad": 0})");
        Write(data_ / "remote-config.json", std::string(R"({"islandUnlockType": "timebased", )") +
                                                R"("islandUnlockDependencyActive": ")" +
                                                (timeRule ? "true" : "false") + R"("})");
        {
            // A first launch writes the record; the islands are opened in it for the next.
            engine::RunSession first(Options(data_), stackfort::GameIdentity());
            if (first.Start(engine::AudioMode::Silent, false)) {
                throw std::runtime_error("the game does not start");
            }
            first.Step(kFrame);
            SaveGameData& record = stackfort::DataController::gameData;
            for (int i = 0; i < kIslandsOpen; ++i) {
                (*record.areaUnlocked)[i] = true;
                (*record.bridgeUnlocked)[i] = true;
                (*record.spawnersEnabled)[i] = true;
            }
            record.lastIslandIndex = kIslandsOpen - 1;
            stackfort::DataController::Save();
            stackfort::DataController::WaitForSaves();
        }
        session_ = std::make_unique<engine::RunSession>(Options(data_), stackfort::GameIdentity());
        if (session_->Start(engine::AudioMode::Silent, false)) {
            throw std::runtime_error("the game does not start again");
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Frame();
        }
    }
    ~ThreeIslands() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    ThreeIslands(const ThreeIslands&) = delete;
    ThreeIslands& operator=(const ThreeIslands&) = delete;

    void Frame() {
        session_->BeginFrame();
        session_->FeedScript(kFrame);
        session_->Step(kFrame);
    }
    int WalkingEnemies() {
        int count = 0;
        for (const engine::SceneObject* object : session_->GetWorld().AllObjects(false)) {
            const auto* enemy = object->GetComponent<stackfort::Enemy>();
            count += enemy != nullptr && enemy->IsActiveAndEnabled() && !enemy->isDead ? 1 : 0;
        }
        return count;
    }
    bool Running() const { return stackfort::LevelManager::gameState == stackfort::GameState::Normal; }
    float Countdown() const {
        const auto* rule = stackfort::TestingManager::instance;
        return rule != nullptr ? rule->BridgeCounter() : -1.0f;
    }

private:
    using SaveGameData = stackfort::SaveGameData;
    std::filesystem::path data_;
    std::unique_ptr<engine::RunSession> session_;
};

void BM_ThreeIslandsFrame(benchmark::State& state) {
    const bool timeRule = state.range(0) != 0;
    ThreeIslands game(timeRule);
    const float before = game.Countdown();
    stackfort::bench::TimeFrames(state, [&] { game.Frame(); });
    // Seconds the countdown ran during the measured frames: 0 with the rule off.
    state.counters["counted_s"] = before - game.Countdown();
    state.counters["enemies"] = game.WalkingEnemies();
    state.counters["running"] = game.Running() ? 1 : 0;
    state.SetLabel(timeRule ? "time rule counting, a save every frame" : "rule off");
}
BENCHMARK(BM_ThreeIslandsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
