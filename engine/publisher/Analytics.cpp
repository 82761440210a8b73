/*
 * Queues game events and appends them to files as JSON lines on a background thread. Send stamps
 * an event and puts it in queue_ under mutex_; the writer takes the whole queue as a batch and
 * writes it with the mutex released. batch_ and file_ have no lock of their own: they belong to
 * the writer thread, or to Flush or Shutdown when no writer is running. lifecycle_ keeps those two
 * from overlapping and is taken before mutex_.
 */
#include "engine/publisher/Analytics.h"

#include <exception>
#include <system_error>
#include <utility>

#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

constexpr const char* kDefaultEventsFile = "analytics.jsonl";

std::string EventsText(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

AnalyticsEvent MakeEvent(AnalyticsEvent::Kind kind, int number) {
    AnalyticsEvent event;
    event.kind = kind;
    event.number = number;
    return event;
}

// Events already sent are written first.
const bool analyticsResets = ProcessState::AddReset([] {
    Analytics::Instance().Shutdown();
    // An empty path removes the configured file, so later events go to the default one.
    Analytics::Instance().Configure({});
});

}  // namespace

Analytics::Analytics(std::filesystem::path file) {
    Configure(file);
}

// Destroying a std::thread that is still joinable would terminate the process.
Analytics::~Analytics() {
    Shutdown();
}

Analytics& Analytics::Instance() {
    // What is queued when the process exits is written by this guard. The client itself is never
    // destroyed, so that code running later in static destruction can still call it safely
    // (though what it sends then may not reach the file).
    static Analytics* shared = new Analytics;
    struct ShutdownAtExit {
        Analytics* client;
        ~ShutdownAtExit() { client->Shutdown(); }
    };
    static const ShutdownAtExit atExit{shared};
    return *shared;
}

// A relative path is resolved now, so a later change of working directory does not move the file;
// if resolving fails, the path is kept as given. Events already queued keep the file they were
// sent to.
void Analytics::Configure(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path absolute = file.empty() ? file : std::filesystem::absolute(file, ec);
    std::lock_guard lock(mutex_);
    configured_ =
        file.empty() ? nullptr : std::make_shared<const std::filesystem::path>(ec ? file : absolute);
}

std::filesystem::path Analytics::File() const {
    {
        std::lock_guard lock(mutex_);
        if (configured_) {
            return *configured_;
        }
    }
    return DataDirectory::Path() / kDefaultEventsFile;
}

void Analytics::LevelStarted(int level) {
    Send(MakeEvent(AnalyticsEvent::Kind::LevelStarted, level));
}

void Analytics::LevelCompleted(int level) {
    Send(MakeEvent(AnalyticsEvent::Kind::LevelCompleted, level));
}

void Analytics::LevelFailed(int level) {
    Send(MakeEvent(AnalyticsEvent::Kind::LevelFailed, level));
}

void Analytics::Custom(std::string_view name, int value) {
    AnalyticsEvent event = MakeEvent(AnalyticsEvent::Kind::Custom, value);
    event.name = name;
    Send(std::move(event));
}

void Analytics::Custom(std::string_view name, int value, AnalyticsParams params) {
    AnalyticsEvent event = MakeEvent(AnalyticsEvent::Kind::Custom, value);
    event.name = name;
    event.params = std::move(params);
    Send(std::move(event));
}

// Returns one shared path object for as long as the target is unchanged, which spares a copy per
// event and lets WriteBatch recognise equal files by pointer.
std::shared_ptr<const std::filesystem::path> Analytics::Target() {
    {
        std::lock_guard lock(mutex_);
        if (configured_) {
            return configured_;
        }
    }
    std::filesystem::path file = DataDirectory::Path() / kDefaultEventsFile;
    std::lock_guard lock(mutex_);
    if (!lastDefault_ || *lastDefault_ != file) {
        lastDefault_ = std::make_shared<const std::filesystem::path>(std::move(file));
    }
    return lastDefault_;
}

void Analytics::Send(AnalyticsEvent event) {
    // Target locks mutex_ itself, so it has to run before the lock below.
    event.file = Target();
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // An event for a file that has failed is only counted; it uses up no sequence number.
        if (failedFiles_.contains(*event.file)) {
            ++dropped_[*event.file];
            return;
        }
        // Stamped under the lock, so that the times follow the sequence numbers.
        event.seq = nextSeq_++;
        event.time = std::chrono::system_clock::now();
        queue_.push_back(std::move(event));
        ++queuedCount_;
        // The first event starts the writer. While stopping_ is set none may start, as the
        // stopping thread is using batch_ and file_ itself.
        if (!writer_.joinable() && !stopping_) {
            StartWriterLocked();
        }
        // A writer that is not asleep needs no signal, because it looks at the queue again before
        // it waits.
        wake = writerSleeping_;
    }
    if (wake) {
        wake_.notify_one();
    }
}

// The caller holds mutex_, so the new thread waits at its own lock until Send lets go.
// startFailed_ limits a run of failed attempts to one log message.
void Analytics::StartWriterLocked() {
    try {
        writer_ = std::thread([this] { WriterLoop(); });
        startFailed_ = false;
    } catch (const std::system_error& e) {
        // The events stay queued: the next event tries again, Flush and Shutdown write them.
        if (!startFailed_) {
            startFailed_ = true;
            Log::Error(std::string("analytics: cannot start the writer thread (") + e.what() +
                       "); events are written at shutdown");
        }
    }
}

void Analytics::WriterLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // The loop absorbs spurious wakeups. A stop request ends the thread only once the queue is
        // empty.
        while (queue_.empty() && !stopping_) {
            writerSleeping_ = true;
            wake_.wait(lock);
            writerSleeping_ = false;
        }
        if (queue_.empty()) {
            break;
        }
        WriteQueued(lock);
    }
    lock.unlock();
    file_.reset();
}

// Enters and returns with the lock held but writes without it, so Send is not held up by the disk.
// Failures and drops are gathered in locals and merged once the lock is back.
void Analytics::WriteQueued(std::unique_lock<std::mutex>& lock) {
    batch_.swap(queue_);
    lock.unlock();
    FileFailures failures;
    DropCounts dropped;
    try {
        WriteBatch(batch_, failures, dropped);
    } catch (const std::exception& e) {
        // Out of memory, most likely; whatever this batch still held is lost, the game goes on.
        Log::Error(std::string("analytics: cannot write a batch of events: ") + e.what());
    }
    for (const auto& [file, reason] : failures) {
        Log::Error("analytics: " + reason + "; later events for this file are dropped");
    }
    const std::size_t count = batch_.size();
    batch_.clear();
    lock.lock();
    for (const auto& [file, reason] : failures) {
        failedFiles_.insert(file);
    }
    for (const auto& [file, n] : dropped) {
        dropped_[file] += n;
    }
    // Counts dropped and failed events too; otherwise Flush would wait forever for events that can
    // no longer be written.
    handledCount_ += count;
    handled_.notify_all();
}

// Splits the batch into runs by file: targets A, A, B, A make three appends. If the first append
// to A fails, the last event is dropped without another try.
void Analytics::WriteBatch(const std::vector<AnalyticsEvent>& batch, FileFailures& failures,
                           DropCounts& dropped) {
    std::string lines;
    std::size_t begin = 0;
    while (begin < batch.size()) {
        // A run of events for the same file is one append.
        const std::filesystem::path& file = *batch[begin].file;
        std::size_t end = begin + 1;
        while (end < batch.size() && (batch[end].file == batch[begin].file || *batch[end].file == file)) {
            ++end;
        }
        const std::uint64_t count = end - begin;
        // failedFiles_ is read here without mutex_. It is changed only by WriteQueued on this same
        // thread, and by Shutdown after the writer has been joined.
        if (failedFiles_.contains(file) || failures.contains(file)) {
            dropped[file] += count;
            begin = end;
            continue;
        }
        lines.clear();
        std::uint64_t unformatted = 0;
        for (std::size_t i = begin; i < end; ++i) {
            try {
                lines += batch[i].ToJsonLine();
            } catch (const std::exception& e) {
                ++unformatted;
                Log::Error("analytics: cannot write event " + std::to_string(batch[i].seq) + " to " +
                           file.string() + ": " + e.what());
            }
        }
        if (unformatted > 0) {
            dropped[file] += unformatted;
        }
        if (!file_ || file_->Path() != file) {
            file_.emplace(file);
        }
        if (!lines.empty()) {
            if (const Status appended = file_->Append(lines); !appended) {
                failures[file] = appended.GetError();
                // Events that could not be formatted are already counted: of 5 events with 1
                // unformatted, a failed append adds 4.
                dropped[file] += count - unformatted;
            }
        }
        begin = end;
    }
}

// Writes the queue on the calling thread, which must first make sure no writer is running.
// stopping_ keeps Send from starting one while WriteQueued has the lock released, and it stays set
// on return for the caller to clear.
void Analytics::DrainHere(std::unique_lock<std::mutex>& lock) {
    stopping_ = true;
    while (!queue_.empty()) {
        WriteQueued(lock);
    }
    lock.unlock();
    file_.reset();
    lock.lock();
}

void Analytics::Flush() {
    std::lock_guard lifecycle(lifecycle_);
    std::unique_lock lock(mutex_);
    if (!writer_.joinable()) {
        DrainHere(lock);
        stopping_ = false;
        return;
    }
    // Fixed at entry, so later events do not prolong the wait: with 10 queued and 7 handled it
    // returns once 10 are handled, even if more keep coming.
    const std::uint64_t target = queuedCount_;
    handled_.wait(lock, [&] { return handledCount_ >= target; });
}

void Analytics::Shutdown() {
    std::lock_guard lifecycle(lifecycle_);
    std::unique_lock lock(mutex_);
    if (writer_.joinable()) {
        stopping_ = true;
        // Moving the thread out leaves writer_ not joinable, so a later Send can start a new one.
        // The join needs mutex_ released, since WriterLoop takes it to finish.
        std::thread writer = std::move(writer_);
        lock.unlock();
        wake_.notify_one();
        writer.join();
        lock.lock();
    }
    // Events sent while the writer stopped, or all of them if it never started.
    DrainHere(lock);
    DropCounts dropped;
    // Taken out under the lock and logged after it, so each drop is reported once. Clearing
    // failedFiles_ gives those files another try with the next event.
    dropped.swap(dropped_);
    failedFiles_.clear();
    startFailed_ = false;
    stopping_ = false;
    lock.unlock();
    for (const auto& [file, count] : dropped) {
        Log::Warning("analytics: " + EventsText(count) + (count == 1 ? " was" : " were") +
                     " not written to " + file.string());
    }
}

}  // namespace engine
