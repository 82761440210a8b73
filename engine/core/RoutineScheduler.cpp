/*
 * Keeps each started coroutine in a list of entries and resumes it when its wait is over. An await
 * only writes wake data into the promise; ResumeDue compares that with the clock, and RunSegment
 * resumes the coroutine and handles its end. A nested routine gets an entry of its own, and its
 * parent stays suspended until the child's end clears waitingOn. Stopped entries are marked first
 * and erased later by Compact, so code that runs routines must find its entry again by id.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/services/Log.h"

namespace engine {

namespace {
RoutineScheduler* activeScheduler = nullptr;
// Waits are authored as floats; a microsecond of slack keeps 0.1f from ending a frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Logging without rethrowing lets the coroutine reach its final suspend point. RunSegment then
// treats it as finished, so a parent waiting for it continues normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A timed routine stopped on an unknown exception");
    }
}

// Stores when the routine may continue. Waiting 0.5 s at time 2.0 in frame 120 gives wakeFrame 121
// and wakeTime 2.5, and both must be reached. NextFrame sets the time to 0, so that the frame
// alone decides.
void Routine::TimedAwaiter::await_suspend(Handle h) const {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    auto& promise = h.promise();
    const double now = scheduler != nullptr ? scheduler->Now() : 0.0;
    const std::uint64_t frame = scheduler != nullptr ? scheduler->Frame() : 0;
    // Every wait lasts at least until the next frame, even a wait of zero seconds.
    promise.wakeFrame = frame + 1;
    promise.wakeTime = nextFrame ? 0.0 : now + seconds;
}

// Takes the inner coroutine over from its Routine and runs its first segment inside the outer
// one's resume. Returning false continues the outer routine at once; that also happens for an
// empty Routine or when no scheduler is active, and then the inner body never runs.
bool Routine::NestedAwaiter::await_suspend(Handle outer) {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    Handle innerHandle = inner.Release();
    if (scheduler == nullptr || !innerHandle) {
        if (innerHandle) {
            innerHandle.destroy();
        }
        return false;
    }
    const RoutineScheduler::Entry* outerEntry = scheduler->Find(outer.promise().id);
    const Component* owner = outerEntry != nullptr ? outerEntry->owner : nullptr;
    const std::uint64_t innerId = scheduler->Register(innerHandle, owner, outer.promise().id);
    // Must be set before the inner routine runs, because RunSegment clears it if the inner one
    // finishes straight away.
    outer.promise().waitingOn = innerId;
    scheduler->RunSegment(innerId);
    // Finished at once: carry on without suspending the outer routine.
    if (outer.promise().waitingOn == 0) {
        return false;
    }
    return true;
}

RoutineScheduler::RoutineScheduler() {
    // The first scheduler becomes the active one by itself; a later one has to be set through
    // SetActive.
    if (activeScheduler == nullptr) {
        activeScheduler = this;
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (activeScheduler == this) {
        activeScheduler = nullptr;
    }
}

RoutineScheduler* RoutineScheduler::Active() {
    return activeScheduler;
}
void RoutineScheduler::SetActive(RoutineScheduler* scheduler) {
    activeScheduler = scheduler;
}

std::uint64_t RoutineScheduler::Register(Routine::Handle handle, const Component* owner,
                                         std::uint64_t parentId) {
    // Ids start at 1, which leaves 0 free to mean no routine and no parent. Appending in id order
    // is what makes the binary search in Find valid.
    const std::uint64_t id = nextId_++;
    handle.promise().id = id;
    entries_.push_back(Entry{id, handle, owner, parentId, false, false});
    ++entriesOf_[owner];
    return id;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    // Awaits in the first segment use the active scheduler's clock and entries, so this one is
    // made active for the run. The previous one is restored because Start may be called from
    // another scheduler's routine.
    RoutineScheduler* previous = activeScheduler;
    activeScheduler = this;
    const std::uint64_t id = Register(handle, owner, 0);
    RunSegment(id);
    activeScheduler = previous;
    // A routine that ends within its first segment gives an empty handle.
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    // Entries are appended with rising ids and removed in place, so they stay sorted by id.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, std::uint64_t wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void RoutineScheduler::RunSegment(std::uint64_t id) {
    Entry* entry = Find(id);
    // Covers ids that were stopped after being collected as due, and prevents resuming a coroutine
    // that is already running.
    if (entry == nullptr || entry->stopped || entry->running || !entry->handle) {
        return;
    }
    Routine::Handle handle = entry->handle;
    entry->running = true;
    ++resumeDepth_;
    handle.resume();
    --resumeDepth_;
    entry = Find(id);  // the vector may have grown while the routine ran
    if (entry == nullptr) {
        return;
    }
    entry->running = false;
    // StopEntry can't destroy a coroutine that is executing, so it only marks it; the destruction
    // happens here, once it has suspended.
    if (entry->stopped) {
        handle.destroy();
        entry->handle = {};
        return;
    }
    if (!handle.done()) {
        return;
    }
    const std::uint64_t parentId = entry->parentId;
    handle.destroy();
    entry->handle = {};
    entry->stopped = true;
    if (Entry* parent = Find(parentId); parent != nullptr && !parent->stopped && parent->handle) {
        parent->handle.promise().waitingOn = 0;
        // A parent that is suspended right now waits for this child; resume it. A parent that is
        // still inside NestedAwaiter::await_suspend (running) will see waitingOn == 0 itself.
        if (!parent->running) {
            // This may recurse up a chain: a parent that ends here releases its own parent in the
            // same frame.
            RunSegment(parentId);
        }
    }
}

void RoutineScheduler::ResumeDue(double now, std::uint64_t frame) {
    RoutineScheduler* previous = activeScheduler;
    activeScheduler = this;
    SetClock(now, frame);
    // Routines started during this pass ran their first segment already; they wait for later.
    std::vector<std::uint64_t> due;
    for (const Entry& e : entries_) {
        if (e.stopped || !e.handle) {
            continue;
        }
        const auto& promise = e.handle.promise();
        if (promise.waitingOn != 0 || frame < promise.wakeFrame) {
            continue;
        }
        if (now + kTimeEpsilon >= promise.wakeTime) {
            due.push_back(e.id);
        }
    }
    for (std::uint64_t id : due) {
        RunSegment(id);
    }
    Compact();
    activeScheduler = previous;
}

void RoutineScheduler::StopEntry(Entry& entry) {
    if (entry.stopped) {
        return;
    }
    entry.stopped = true;
    // Copied before the coroutine is destroyed, since destructors of its locals may run code that
    // changes entries_. It is never 0, so top-level entries, whose parentId is 0, don't match
    // below.
    const std::uint64_t id = entry.id;
    if (!entry.running && entry.handle) {
        Routine::Handle handle = entry.handle;
        entry.handle = {};
        handle.destroy();
    }
    // Nested routines go with their parent.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].parentId == id) {
            StopEntry(entries_[i]);
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) {
        StopEntry(*e);
    }
    // During a resume the entries stay marked but in place, until ResumeDue or a later stop
    // compacts them.
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Every component switched off asks; most have never started a routine.
    if (!entriesOf_.contains(owner)) {
        return;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == owner) {
            StopEntry(entries_[i]);
        }
    }
    if (resumeDepth_ == 0) {
        Compact();
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        StopEntry(entries_[i]);
    }
    if (resumeDepth_ == 0) {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e != nullptr && !e->stopped;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

// Erases finished entries and lowers their owner's count, so an owner counts as having routines
// until its stopped ones are erased here. An entry stopped while running still has its handle and
// is kept until RunSegment has destroyed it.
void RoutineScheduler::Compact() {
    std::erase_if(entries_, [this](const Entry& e) {
        if (!e.stopped || e.running || e.handle) {
            return false;
        }
        if (const auto it = entriesOf_.find(e.owner); it != entriesOf_.end() && --it->second == 0) {
            entriesOf_.erase(it);
        }
        return true;
    });
}

}  // namespace engine
