#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs timed routines on the main thread. A started routine runs at once up to its first wait;
// after that it continues in the routine phase of the frame in which its wait is over. Stopping
// a routine destroys its coroutine (its locals are destroyed); a routine stopped while it is
// running is destroyed as soon as it suspends.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `owner` may be null for detached work (see World::RunDetached).
    RoutineHandle Start(Routine routine, const Component* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // The routine phase: continues every routine whose wait is over at `now` in `frame`.
    void ResumeDue(double now, std::uint64_t frame);

    // Clock of the awaits; the world keeps it current.
    void SetClock(double now, std::uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    double Now() const { return now_; }
    std::uint64_t Frame() const { return frame_; }

    // The scheduler that awaits register with: the one of the current world.
    static RoutineScheduler* Active();
    static void SetActive(RoutineScheduler* scheduler);

private:
    friend struct Routine::NestedAwaiter;
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::uint64_t parentId = 0;
        bool running = false;
        bool stopped = false;
    };

    std::uint64_t Register(Routine::Handle handle, const Component* owner, std::uint64_t parentId);
    // Resumes one routine, then whatever finished nested routines release.
    void RunSegment(std::uint64_t id);
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void StopEntry(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    // How many of the entries each owner has, so that an owner without any is answered at once.
    std::unordered_map<const Component*, int> entriesOf_;
    std::uint64_t nextId_ = 1;
    double now_ = 0.0;
    std::uint64_t frame_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
