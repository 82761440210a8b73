#pragma once
#include <cstdint>
#include <optional>

#include "engine/runner/RunOptions.h"

namespace engine {

// When a windowed run takes its screenshot and when it ends, from the options:
// - --frames N and --seconds S bound the run (the first one reached ends it); --bench-render
//   without --frames draws 600 frames.
// - The screenshot is taken after frame --at-frame N, or at the first frame whose game time
//   reaches --at-seconds S, or else at the run's last frame (the first frame of an unbounded
//   run). An unbounded run ends once it is taken.
class FramePlan {
public:
    static constexpr std::uint64_t kBenchFrames = 600;

    explicit FramePlan(const RunOptions& options);

    // Whether the run ends after frame `frame` (1 for the first) at game time `time`.
    bool Ends(std::uint64_t frame, double time, bool screenshotTaken) const;
    // Whether the screenshot is due after that frame (not yet taken).
    bool ScreenshotDue(std::uint64_t frame, double time) const;
    bool WantsScreenshot() const { return wantsScreenshot_; }
    // Whether frames step by a fixed time (reproducible pictures and benchmarks).
    bool FixedFrameTime() const { return fixedFrameTime_; }

private:
    bool Bounded() const { return frames_ || seconds_; }
    bool BoundReached(std::uint64_t frame, double time) const;

    std::optional<std::uint64_t> frames_;
    std::optional<double> seconds_;
    std::optional<std::uint64_t> atFrame_;
    std::optional<double> atSeconds_;
    bool wantsScreenshot_ = false;
    bool fixedFrameTime_ = false;
};

}  // namespace engine
