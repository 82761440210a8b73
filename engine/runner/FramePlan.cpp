/*
 * Decides from a frame number and a game time whether the screenshot is due and whether the run is
 * over. The limits are copied from RunOptions once and no progress is stored, so the caller has to
 * remember whether the picture has been taken.
 */
#include "engine/runner/FramePlan.h"

namespace engine {

namespace {
// Game time adds up frame deltas in doubles: allow for the rounding when comparing.
constexpr double kTimeSlack = 1e-9;
}  // namespace

FramePlan::FramePlan(const RunOptions& options)
    : frames_(options.frames),
      seconds_(options.seconds),
      atFrame_(options.atFrame),
      atSeconds_(options.atSeconds),
      wantsScreenshot_(!options.screenshot.empty()),
      fixedFrameTime_(options.frameTimeGiven || options.benchRender || !options.screenshot.empty()) {
    // A benchmark given only --seconds gets the 600 frames as well, and whichever limit is reached
    // first ends it.
    if (options.benchRender && !frames_) {
        frames_ = kBenchFrames;
    }
}

bool FramePlan::BoundReached(std::uint64_t frame, double time) const {
    return (frames_ && frame >= *frames_) || (seconds_ && time >= *seconds_ - kTimeSlack);
}

bool FramePlan::Ends(std::uint64_t frame, double time, bool screenshotTaken) const {
    if (Bounded()) {
        return BoundReached(frame, time);
    }
    return wantsScreenshot_ && screenshotTaken;
}

bool FramePlan::ScreenshotDue(std::uint64_t frame, double time) const {
    if (!wantsScreenshot_) {
        return false;
    }
    if (atFrame_) {
        return frame >= *atFrame_;
    }
    if (atSeconds_) {
        return time >= *atSeconds_ - kTimeSlack;
    }
    // The same test as in Ends, so by default a bounded run is pictured on its last frame.
    return Bounded() ? BoundReached(frame, time) : true;
}

}  // namespace engine
