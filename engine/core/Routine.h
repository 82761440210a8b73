#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// Timed routines are C++20 coroutines returning Routine:
//
//   Routine Blink() {
//       while (true) {
//           co_await WaitSeconds{0.5f};
//           Toggle();
//       }
//   }
//   StartRoutine(Blink());
//
// `co_await WaitSeconds{s}` continues in the routine phase of the first frame whose time is at
// least s later (game time, the sum of frame times); `co_await NextFrame{}` continues in the
// next frame's routine phase; `co_await Delay{ms}` is the millisecond form used for work that
// no component owns (see RunDetached). Awaiting another Routine runs it as a nested routine and
// continues when it finishes.
struct WaitSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct Delay {
    int milliseconds = 0;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct NestedAwaiter {
        Routine& inner;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };

    struct TimedAwaiter {
        double seconds;
        bool nextFrame;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        double wakeTime = 0.0;
        std::uint64_t wakeFrame = 0;
        std::uint64_t waitingOn = 0;  // nested routine this one waits for
        std::uint64_t id = 0;         // scheduler id, 0 while not scheduled

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        TimedAwaiter await_transform(WaitSeconds w) { return {w.seconds, false}; }
        TimedAwaiter await_transform(NextFrame) { return {0.0, true}; }
        TimedAwaiter await_transform(Delay d) { return {d.milliseconds / 1000.0, false}; }
        NestedAwaiter await_transform(Routine&& inner) { return {inner}; }
        NestedAwaiter await_transform(Routine& inner) { return {inner}; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Gives the coroutine to the scheduler, which destroys it when it ends or is stopped.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

}  // namespace engine
