#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace stackfort::bench {

// Runs `frame` once per benchmark iteration, timing each call on its own, and reports the median
// and the 90th percentile of single frames in microseconds besides the benchmark's mean: a frame
// budget is about single frames, which a mean hides.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p90_us"] = frames[frames.size() * 9 / 10];
    }
}

}  // namespace stackfort::bench
