/*
 * Collects frame times and a running total of draw calls, and works out the figures when asked.
 * Each percentile query sorts its own copy, leaving the recorded order alone.
 */
#include "engine/runner/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimeStats::Add(double seconds, int drawCalls) {
    seconds_.push_back(seconds);
    drawCalls_ += drawCalls;
}

double FrameTimeStats::PercentileMs(double percent) const {
    if (seconds_.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    // For 10 frames, 95 percent gives ceil(9.5) = rank 10, index 9, the slowest frame; 50 percent
    // gives index 4.
    const double rank =
        std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(index, sorted.size() - 1)] * 1000.0;
}

double FrameTimeStats::MaxMs() const {
    return seconds_.empty() ? 0.0 : *std::max_element(seconds_.begin(), seconds_.end()) * 1000.0;
}

double FrameTimeStats::MeanDrawCalls() const {
    return seconds_.empty() ? 0.0 : static_cast<double>(drawCalls_) / static_cast<double>(seconds_.size());
}

}  // namespace engine
