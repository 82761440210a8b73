#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/publisher/Analytics.h"
#include "engine/publisher/RemoteConfig.h"
#include "engine/services/Log.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the benchmark's files, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "stackfort-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// What one event costs the thread that sends it (the frame): stamping and queueing. The writer
// thread appends in the background; it is caught up outside the timing every 4,096 events so
// that the queue stays the size a game sees.
void BM_AnalyticsEventOnTheCallingThread(benchmark::State& state) {
    ScratchFolder folder;
    engine::Analytics analytics(folder.Path() / "analytics.jsonl");
    const bool custom = state.range(0) != 0;
    std::int64_t sent = 0;
    for (auto _ : state) {
        if (custom) {
            analytics.Custom("turret_upgraded_to", 3);
        } else {
            analytics.LevelStarted(1);
        }
        if (++sent % 4096 == 0) {
            state.PauseTiming();
            analytics.Flush();
            state.ResumeTiming();
        }
    }
    analytics.Shutdown();
    state.SetLabel(custom ? "custom event" : "level started");
}
BENCHMARK(BM_AnalyticsEventOnTheCallingThread)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// One remote lookup of each kind the game uses, from a file of the game's seven settings.
void BM_RemoteConfigLookup(benchmark::State& state) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "remote-config.json";
    std::ofstream(file) << R"({"islandUnlockType": "towerbased", "islandUnlockDependencyActive": "true",
        "bridgeUnlockValue": "3", "bridgeUnlockMul": "1.5", "levelSystemActive": "true",
        "expBridgeUnlock": "0.4", "expTowerUpgrade": "0.2"})";
    engine::Log::SetEcho(false);  // the read's information line, once per run
    engine::RemoteConfig config(file);
    config.Refresh();
    engine::Log::SetEcho(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(config.GetFloat("bridgeUnlockMul", 2.0f));
        benchmark::DoNotOptimize(config.GetBool("levelSystemActive", true));
        benchmark::DoNotOptimize(config.GetString("islandUnlockType", "timebased"));
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_RemoteConfigLookup)->Unit(benchmark::kNanosecond);

// The read made at each load of the game scene when the file has not changed.
void BM_RemoteConfigRefreshUnchanged(benchmark::State& state) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "remote-config.json";
    std::ofstream(file) << R"({"islandUnlockType": "towerbased", "bridgeUnlockValue": "3"})";
    engine::Log::SetEcho(false);
    engine::RemoteConfig config(file);
    config.Refresh();
    engine::Log::SetEcho(true);
    for (auto _ : state) {
        config.Refresh();
    }
}
BENCHMARK(BM_RemoteConfigRefreshUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
