// The game's save file on its default record: the caller's share of Save (serialize, hand the
// bytes to the writer thread) beside the whole save done synchronously, a whole Load, and serialization
// alone, next to the platform's BinaryFormatter serializing the same record (measured once by the Mono
// interop program when it is built). Run with the default options; medians over repetitions are reported.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"

namespace {

namespace fs = std::filesystem;
using stackfort::DataController;
using stackfort::SaveGameCodec;

constexpr int kRepetitions = 9;
constexpr int kMonoRuns = 20000;

const stackfort::SaveGameData& DefaultRecord() {
    static const stackfort::SaveGameData* record = [] {
        const auto* defaults = DataController::DefaultRecord();
        if (defaults == nullptr) {
            throw std::runtime_error("the default record (Scriptables/DataBases) does not load");
        }
        return defaults;
    }();
    return *record;
}

// A settings store in memory and a fresh data folder under `parent`, removed at exit.
fs::path BenchDataDir(const fs::path& parent) {
    static engine::SettingsStore settings;
    engine::SettingsStore::SetCurrent(&settings);
    std::string pattern = (parent / "stackfort-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder under " + parent.string());
    }
    static std::vector<fs::path> made;
    if (made.empty()) {
        std::atexit([] {
            for (const fs::path& dir : made) {
                std::error_code ignored;
                fs::remove_all(dir, ignored);
            }
        });
    }
    made.emplace_back(pattern);
    engine::DataDirectory::SetOverride(pattern);
    return pattern;
}

// Mono's mean time per BinaryFormatter.Serialize of the same record, in microseconds; 0 when
// the interop program is not built.
double MonoMicroseconds() {
    static const double micros = [] {
#ifdef SAVE_GAME_INTEROP_PROGRAM
        const fs::path file = BenchDataDir(fs::temp_directory_path()) / "mono-input.bin";
        {
            const auto bytes = SaveGameCodec::Encode(DefaultRecord());
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        const std::string command = std::string("\"") + SAVE_MONO + "\" \"" + SAVE_GAME_INTEROP_PROGRAM +
                                    "\" bench \"" + file.string() + "\" " + std::to_string(kMonoRuns);
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return 0.0;
        }
        std::string text;
        char buffer[512];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            text.append(buffer, count);
        }
        pclose(pipe);
        // "mono BinaryFormatter.Serialize: 9437 bytes, 20000 runs, mean 255.12 us"
        const auto mean = text.find("mean ");
        return mean == std::string::npos ? 0.0 : std::strtod(text.c_str() + mean + 5, nullptr);
#else
        return 0.0;
#endif
    }();
    return micros;
}

// Mono's time beside ours, and how many of ours fit in one of Mono's.
void ReportAgainstMono(benchmark::State& state, std::chrono::steady_clock::duration loop) {
    const double mono = MonoMicroseconds();
    if (mono <= 0.0) {
        state.SetLabel("no Mono figure: the interop program is not built");
        return;
    }
    const double ours =
        std::chrono::duration<double, std::micro>(loop).count() / static_cast<double>(state.iterations());
    state.counters["mono_us"] = mono;
    state.counters["x_faster"] = mono / ours;
}

template <class Body>
std::chrono::steady_clock::duration TimedLoop(benchmark::State& state, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
    }
    return std::chrono::steady_clock::now() - start;
}

void BM_SaveSerialize(benchmark::State& state) {
    const auto& record = DefaultRecord();
    std::vector<std::uint8_t> out;
    const auto loop = TimedLoop(state, [&] {
        SaveGameCodec::EncodeTo(record, out);
        benchmark::DoNotOptimize(out.data());
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
    ReportAgainstMono(state, loop);
}
BENCHMARK(BM_SaveSerialize)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// As a caller without a buffer of its own would: a new vector every time.
void BM_SaveSerializeNewBuffer(benchmark::State& state) {
    const auto& record = DefaultRecord();
    const auto loop = TimedLoop(state, [&] {
        auto bytes = SaveGameCodec::Encode(record);
        benchmark::DoNotOptimize(bytes.data());
    });
    ReportAgainstMono(state, loop);
}
BENCHMARK(BM_SaveSerializeNewBuffer)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

fs::path BenchFolder(benchmark::State& state, std::int64_t arg) {
    const fs::path parent = arg == 0 ? fs::temp_directory_path() : fs::path("/dev/shm");
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) {
        state.SkipWithError("no such folder");
        return {};
    }
    BenchDataDir(parent);
    DataController::gameData = stackfort::SaveGameMembers::DeepCopy(DefaultRecord());
    state.SetLabel(parent.string());
    return parent;
}

double MedianMicroseconds(std::vector<double>& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The yardstick: the whole save on the caller's thread, as the command line still does it:
// serialize, write a temporary file, sync it, rename it over the old one, sync the folder.
// Arg 0: the system's temporary folder (a disk); 1: /dev/shm (memory), where a sync costs
// nothing, which shows how much of the time the disk takes.
void BM_SaveSynchronous(benchmark::State& state) {
    if (BenchFolder(state, state.range(0)).empty()) {
        return;
    }
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        SaveGameCodec::EncodeTo(DataController::gameData, buffer);
        if (!engine::AtomicFile::Write(DataController::SavePath(), std::as_bytes(std::span(buffer)))) {
            state.SkipWithError("the save was not written");
            return;
        }
    }
}
BENCHMARK(BM_SaveSynchronous)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The game's Save as its caller sees it: serialize and hand the bytes to the writer thread.
// Arg 0/1: the folder as above. Arg 2: 0 = each save waits for the writer to finish the one
// before, untimed (saves 50 ms apart, as after every bill paid); 1 = saves back to back, the
// writer busy and dropping older records all along. `median_us` is the median of every call.
void BM_SaveMainThread(benchmark::State& state) {
    if (BenchFolder(state, state.range(0)).empty()) {
        return;
    }
    const bool backToBack = state.range(1) != 0;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DataController::Save();
        const auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (samples.size() < samples.capacity()) {
            samples.push_back(std::chrono::duration<double, std::micro>(took).count());
        }
        if (!backToBack) {
            DataController::WaitForSaves();
        }
    }
    DataController::WaitForSaves();
    state.counters["median_us"] = MedianMicroseconds(samples);
}
BENCHMARK(BM_SaveMainThread)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

void BM_Load(benchmark::State& state) {
    BenchDataDir(fs::temp_directory_path());
    stackfort::GameManager::WriteMissingDefaults();
    stackfort::GameManager::SetFirstTimeLoad(1);
    stackfort::GameManager::SetFieldCount(48);
    DataController::gameData = stackfort::SaveGameMembers::DeepCopy(DefaultRecord());
    DataController::Save();
    for (auto _ : state) {
        DataController::Load();
        benchmark::DoNotOptimize(DataController::gameData.exp);
    }
}
BENCHMARK(BM_Load)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->UseRealTime();

void BM_SaveDecode(benchmark::State& state) {
    const auto bytes = SaveGameCodec::Encode(DefaultRecord());
    for (auto _ : state) {
        auto record = SaveGameCodec::Decode(bytes);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveDecode)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace
