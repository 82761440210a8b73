#pragma once
#include <cstdint>

namespace engine {

// A caller's name for a tween: just its id, cheap to copy and keep. Ids are unique for the
// whole process, so a handle never reaches a newer tween, and every call is safe on a handle
// whose tween has completed or been killed, or whose world is gone (it then does nothing).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t Id() const { return id_; }
    // Whether this handle was ever given a tween (not whether that tween still runs).
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const TweenHandle&) const = default;

    // The tween exists and has neither completed nor been killed, and its target still exists.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;

private:
    std::uint64_t id_ = 0;
};

}  // namespace engine
