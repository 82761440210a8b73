#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/publisher/AnalyticsEvent.h"
#include "engine/publisher/AnalyticsFile.h"
#include "engine/publisher/AnalyticsParams.h"

namespace engine {

// The publisher's analytics client: fire-and-forget events appended as JSON Lines, by default
// to analytics.jsonl in the data directory current when each event is sent (DataDirectory), or
// to the file given to Configure (the runner's --analytics FILE). See AnalyticsEvent for the
// lines. Existing lines are kept: every client appends.
//
// Sending never waits for the disk: the event is stamped (UTC time, and a sequence number
// counting from 1 for the life of the client, in the order of the calls) and queued, and a
// background thread, started with the first event, appends what has gathered with one write,
// so readers see it at once (there is no sync to the disk). The game sends a few events a
// minute, so the queue has no bound. Shutdown writes everything still queued and stops the
// thread; the runner calls it on exit, the destructor does it too, and so does the exit of the
// process for Instance().
//
// When a file cannot be written (a folder in the way, disk full), one error names it and the
// reason; later events for that file are dropped, and Shutdown logs how many. Safe to call
// from any thread.
class Analytics {
public:
    // `file` as for Configure.
    explicit Analytics(std::filesystem::path file = {});
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The process-wide client the game sends through.
    static Analytics& Instance();

    // Sends later events to `file` (those sent before keep theirs); a relative path is taken
    // relative to the current folder now. An empty path goes back to analytics.jsonl in the
    // data directory.
    void Configure(const std::filesystem::path& file);
    // The file an event sent now goes to.
    std::filesystem::path File() const;

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);
    void Custom(std::string_view name, int value);
    void Custom(std::string_view name, int value, AnalyticsParams params);

    // Waits until every event sent before the call is written (or dropped).
    void Flush();
    // Writes every queued event, stops the writer thread, logs the events dropped since the
    // last Shutdown and forgets failed files. Events sent later start a new writer.
    void Shutdown();

private:
    using FileFailures = std::map<std::filesystem::path, std::string>;
    using DropCounts = std::map<std::filesystem::path, std::uint64_t>;

    void Send(AnalyticsEvent event);
    std::shared_ptr<const std::filesystem::path> Target();
    void StartWriterLocked();
    void WriterLoop();
    // Takes the queue and writes it with the lock released; `lock` is held again on return.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    void WriteBatch(const std::vector<AnalyticsEvent>& batch, FileFailures& failures, DropCounts& dropped);
    // With no writer thread running: writes the queue on this thread until it is empty.
    // Sets stopping_, so that senders queue without starting a writer; the caller clears it.
    void DrainHere(std::unique_lock<std::mutex>& lock);

    // Serializes Flush and Shutdown.
    std::mutex lifecycle_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable handled_;
    std::shared_ptr<const std::filesystem::path> configured_;
    std::shared_ptr<const std::filesystem::path> lastDefault_;
    std::vector<AnalyticsEvent> queue_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t queuedCount_ = 0;
    std::uint64_t handledCount_ = 0;
    std::thread writer_;
    bool stopping_ = false;
    bool writerSleeping_ = false;
    bool startFailed_ = false;
    // Files that could not be written. Changed only by whoever writes, under mutex_; so the
    // writer reads it without the lock and senders read it with the lock.
    std::set<std::filesystem::path> failedFiles_;
    DropCounts dropped_;

    // Used only by whoever writes: the writer thread, or Flush and Shutdown while none runs.
    std::vector<AnalyticsEvent> batch_;
    std::optional<AnalyticsFile> file_;
};

}  // namespace engine
