#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Frame times of a render benchmark and what it reports about them.
class FrameTimeStats {
public:
    void Add(double seconds, int drawCalls);
    std::size_t Count() const { return seconds_.size(); }
    // Nearest-rank percentile (`percent` in (0, 100]) of the frame times, in milliseconds; 0
    // without frames.
    double PercentileMs(double percent) const;
    double MaxMs() const;
    double MeanDrawCalls() const;

private:
    std::vector<double> seconds_;
    std::int64_t drawCalls_ = 0;
};

}  // namespace engine
