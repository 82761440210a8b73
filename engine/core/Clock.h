#pragma once
#include <cstdint>

namespace engine {

// Simulated time of a world. Frame time comes from the caller of World::Step (fixed in the
// headless runner, measured in a window), so a run is reproducible.
class Clock {
public:
    // The frame's delta, or the physics step inside fixed updates and physics hooks.
    float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : frameDelta_; }
    float FrameDelta() const { return frameDelta_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
    int MaxFixedSteps() const { return maxFixedSteps_; }
    void SetMaxFixedSteps(int steps) { maxFixedSteps_ = steps > 0 ? steps : 1; }
    // Seconds since the world started, the sum of frame deltas up to the current frame.
    double TimeSinceStart() const { return time_; }
    std::uint64_t FrameCount() const { return frame_; }
    bool InFixedStep() const { return inFixedStep_; }

    // The current world's clock; a default clock when no world exists.
    static const Clock& Current();

private:
    friend class World;
    float frameDelta_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    int maxFixedSteps_ = 8;
    double time_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
