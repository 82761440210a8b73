/*
 * Carries one tween through its delay, start, loops and end. Advance counts the delay down, calls
 * Start once and hands the remaining time to Play, which works out the loop and the fraction
 * within it; ApplyAt turns those into an eased value for the track. The track reports waypoints
 * back through a sink to FireWaypoint. Callbacks may kill the tween from inside, so dead_ is read
 * again after steps that can run one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {
// Frame times are floats summed in doubles: forgive their rounding at boundaries.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Tween::Tween(std::uint64_t id, std::uint64_t createdFrame, std::unique_ptr<TweenTrack> track, float duration)
    : id_(id), createdFrame_(createdFrame), track_(std::move(track)), cycleDuration_(duration) {
    track_->SetWaypointSink([this](int index) { FireWaypoint(index); });
}

void Tween::SetEase(Ease ease) {
    ease_ = ease;
    // EaseAt prefers a curve, so an old one must go for the ease to take effect.
    curve_.reset();
}

void Tween::SetEase(AnimationCurve curve) {
    curve_ = std::make_shared<const AnimationCurve>(std::move(curve));
}

void Tween::SetLoops(int count, LoopType type) {
    loops_ = count;
    loopType_ = type;
}

void Tween::SetTarget(const void* key, std::weak_ptr<void> token) {
    target_ = key;
    token_ = std::move(token);
    hasToken_ = true;
}

template <class... Args>
void Tween::Invoke(std::function<void(Args...)>& slot, Args... args) {
    if (!slot) {
        return;
    }
    // Held outside the slot while it runs, so that replacing it does not destroy it mid-call.
    std::function<void(Args...)> callback = std::move(slot);
    // While the callback runs its slot is empty, so a nested call for the same slot does nothing.
    slot = nullptr;
    callback(args...);
    if (!slot) {
        slot = std::move(callback);
    }
}

float Tween::EaseAt(float t) const {
    return curve_ ? curve_->Evaluate(t) : EvaluateEase(ease_, t);
}

int Tween::CycleAt(double elapsed) const {
    if (cycleDuration_ <= 0.0) {
        return 0;
    }
    // With 0.5 s loops, elapsed 1.2 gives floor(2.4), loop 2. The cap keeps the cast within int on
    // an endless tween.
    const double cycles = std::floor((elapsed + kTimeEpsilon) / cycleDuration_);
    return static_cast<int>(std::min(cycles, static_cast<double>(std::numeric_limits<int>::max() - 1)));
}

void Tween::Advance(float deltaTime) {
    if (dead_ || paused_) {
        return;
    }
    if (TargetGone()) {
        dead_ = true;
        return;
    }
    double step = deltaTime;
    if (!started_) {
        delayElapsed_ += step;
        if (delayElapsed_ + kTimeEpsilon < delay_) {
            return;
        }
        // Time beyond the delay goes to the animation: a 0.5 s delay met by two 0.3 s frames
        // leaves 0.1 s.
        step = std::max(0.0, delayElapsed_ - delay_);
        Start();
        if (dead_) {
            return;
        }
    }
    Play(step);
}

void Tween::Start() {
    started_ = true;
    // Begin comes before Distance, so that a track can measure from the state it has just read. A
    // distance of 10 at speed 4 then lasts 2.5 s.
    track_->Begin();
    if (speedBased_) {
        const double speed = cycleDuration_;
        if (!(speed > 0.0)) {
            Log::Warning("speed-based tween has speed " + std::to_string(speed) + "; it completes at once");
        }
        cycleDuration_ = speed > 0.0 ? track_->Distance() / speed : 0.0;
    }
    inverseDuration_ = cycleDuration_ > 0.0 ? 1.0 / cycleDuration_ : 0.0;
    Invoke(onStart_);
}

void Tween::Play(double step) {
    const int before = cycle_;
    elapsed_ += step;
    const bool finished = loops_ > 0 && elapsed_ + kTimeEpsilon >= cycleDuration_ * loops_;
    double fraction = 1.0;
    if (finished) {
        cycle_ = loops_ - 1;
    } else if (cycleDuration_ > 0.0) {
        if (elapsed_ - cycleStart_ + kTimeEpsilon >= cycleDuration_) {
            // A long frame may pass several loops. At least one is taken, even if rounding in
            // CycleAt disagrees with the test above.
            cycle_ = std::max(cycle_ + 1, CycleAt(elapsed_));
            cycleStart_ = cycle_ * cycleDuration_;
        }
        fraction = std::clamp((elapsed_ - cycleStart_) * inverseDuration_, 0.0, 1.0);
    }
    const int cycle = cycle_;
    if (cycle > before) {
        // Close the loop just left (a long frame skips whole loops in between), then go on.
        ApplyAt(cycle - 1, 1.0);
        if (dead_) {
            return;
        }
        if (loopType_ != LoopType::Yoyo) {
            track_->BeginCycle();
        }
    }
    ApplyAt(cycle, fraction);
    if (dead_) {
        return;
    }
    Invoke(onUpdate_);
    if (finished && !dead_) {
        // Marked first, so that a Kill from the callback returns at once and does not complete the
        // tween twice.
        dead_ = true;
        Invoke(onComplete_);
    }
}

void Tween::ApplyAt(int cycle, double fraction) {
    const auto t = static_cast<float>(fraction);
    switch (loopType_) {
        case LoopType::Restart:
            track_->Apply(EaseAt(t), 0);
            break;
        case LoopType::Yoyo:
            // Odd loops play backwards in time.
            track_->Apply(cycle % 2 == 1 ? EaseAt(1.0f - t) : EaseAt(t), 0);
            break;
        case LoopType::Incremental:
            track_->Apply(EaseAt(t), cycle);
            break;
    }
}

void Tween::FireWaypoint(int index) {
    if (!dead_ && !silent_) {
        Invoke(onWaypoint_, index);
    }
}

void Tween::Kill(bool complete) {
    if (dead_) {
        return;
    }
    if (!complete || TargetGone()) {
        dead_ = true;
        return;
    }
    if (!started_) {
        Start();
        if (dead_) {
            return;
        }
    }
    // An endless tween finishes the loop it is in. With two Yoyo loops the last one runs
    // backwards, so the tween lands on its start value.
    const int finalCycle = loops_ > 0 ? loops_ - 1 : cycle_;
    silent_ = true;
    ApplyAt(finalCycle, 1.0);
    silent_ = false;
    dead_ = true;
    Invoke(onComplete_);
}

}  // namespace engine
