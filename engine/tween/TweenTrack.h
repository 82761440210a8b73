#pragma once
#include <functional>

namespace engine {

// What a tween animates: it reads its start when the tween starts and writes the value for
// each step. The tween owns the timing, easing and loops.
class TweenTrack {
public:
    TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;
    virtual ~TweenTrack() = default;

    // Called once, when the tween starts (after its delay).
    virtual void Begin() = 0;
    // Writes the value at eased progress `eased` (0 start, 1 end) of loop `cycleOffset` of an
    // incremental tween (0 otherwise): the value is start + change * (cycleOffset + eased).
    virtual void Apply(float eased, int cycleOffset) = 0;
    // Size of the change (units, degrees), for speed-based tweens; valid after Begin.
    virtual float Distance() const = 0;
    // A restarting loop jumps back to its start.
    virtual void BeginCycle() {}

    // Where a path reports the waypoints it passes.
    void SetWaypointSink(std::function<void(int)> sink) { waypointSink_ = std::move(sink); }

protected:
    void ReportWaypoint(int index) const {
        if (waypointSink_) {
            waypointSink_(index);
        }
    }

private:
    std::function<void(int)> waypointSink_;
};

}  // namespace engine
