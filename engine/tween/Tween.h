#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// The state of one running tween, owned by a TweenManager (see TweenManager.h for the rules
// callers rely on). Times are in seconds of frame time.
class Tween {
public:
    Tween(std::uint64_t id, std::uint64_t createdFrame, std::unique_ptr<TweenTrack> track, float duration);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    std::uint64_t Id() const { return id_; }
    std::uint64_t CreatedFrame() const { return createdFrame_; }

    // Options. Delay and speed-based duration matter only before the tween starts.
    void SetDelay(float seconds) { delay_ = seconds; }
    void SetEase(Ease ease);
    void SetEase(AnimationCurve curve);
    // count >= 1 plays that many times, -1 without end.
    void SetLoops(int count, LoopType type);
    // Read the duration as units per second: the duration becomes distance / speed at start.
    void SetSpeedBased(bool speedBased) { speedBased_ = speedBased; }
    // Identity for KillAll; with a token the tween also stops once the token expires.
    void SetTarget(const void* key) { target_ = key; }
    void SetTarget(const void* key, std::weak_ptr<void> token);
    void OnStart(std::function<void()> callback) { onStart_ = std::move(callback); }
    void OnUpdate(std::function<void()> callback) { onUpdate_ = std::move(callback); }
    void OnWaypoint(std::function<void(int)> callback) { onWaypoint_ = std::move(callback); }
    void OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    void SetPaused(bool paused) { paused_ = paused; }

    const void* Target() const { return target_; }
    bool TargetGone() const { return hasToken_ && token_.expired(); }
    // Neither completed, killed nor left without its target.
    bool IsActive() const { return !dead_ && !TargetGone(); }
    bool IsPaused() const { return paused_; }
    bool HasStarted() const { return started_; }
    // One loop's duration; for a speed-based tween known once it has started.
    float CycleDuration() const { return static_cast<float>(cycleDuration_); }

    // One frame: the delay first, then the animation, the callbacks and completion.
    void Advance(float deltaTime);
    // Stops at once. With complete, a tween whose target still exists jumps to its final value
    // (starting first if it had not) and runs OnComplete; no update or waypoint callbacks.
    void Kill(bool complete);

private:
    void Start();
    void Play(double step);
    void ApplyAt(int cycle, double fraction);
    float EaseAt(float t) const;
    int CycleAt(double elapsed) const;
    void FireWaypoint(int index);
    // Runs a callback held in `slot`; the callback may replace itself or kill this tween.
    template <class... Args>
    void Invoke(std::function<void(Args...)>& slot, Args... args);

    std::uint64_t id_;
    std::uint64_t createdFrame_;
    std::unique_ptr<TweenTrack> track_;
    double cycleDuration_;
    double delay_ = 0.0;
    double delayElapsed_ = 0.0;
    double elapsed_ = 0.0;
    double inverseDuration_ = 0.0;
    int cycle_ = 0;            // the loop being played
    double cycleStart_ = 0.0;  // elapsed time at which it began
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve_;
    bool speedBased_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool dead_ = false;
    bool silent_ = false;
    bool hasToken_ = false;
    const void* target_ = nullptr;
    std::weak_ptr<void> token_;
    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void(int)> onWaypoint_;
    std::function<void()> onComplete_;
};

}  // namespace engine
