#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Replaces whole files through AtomicFile on a thread of its own, so that a caller that saves
// often (after every bill paid) does not wait for the disk. Only the newest contents handed in
// for a path are written: a newer Write drops an older one still waiting. Every file on disk
// is always one whole write, old or new, whatever moment the process dies at.
//
// A path is written at most once per `minInterval` (the newest contents then): a game that saves
// on every bill paid, or runs many times faster than real time, would otherwise sync the disk
// hundreds of times a second. At most that interval of progress is lost if the machine fails;
// Drain and Stop write what is waiting at once.
//
// A failed write is logged as an error naming the file, on the writer thread; the next Write of
// that path tries again. Process-wide, reached through Instance(); Write and Drain may be called
// from any thread.
class BackgroundFileWriter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kDefaultMinInterval = std::chrono::milliseconds(50);

    static BackgroundFileWriter& Instance();

    explicit BackgroundFileWriter(Clock::duration minInterval = kDefaultMinInterval)
        : minInterval_(minInterval) {}
    // Drains and stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues `bytes` as the next contents of `path`, in place of any still waiting for it.
    // `failurePrefix` begins the logged error when the write fails.
    void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
               std::string_view failurePrefix = {});
    // Returns once everything queued before the call is on disk (or has failed and been logged).
    void Drain();
    // Drains, then ends the thread; a later Write starts a new one.
    void Stop();

    // The writes tried (done or failed) and the queued contents dropped for a newer one.
    std::uint64_t WrittenCount() const;
    std::uint64_t DroppedCount() const;

private:
    struct Pending {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        std::string failurePrefix;
        bool waiting = false;
        Clock::time_point lastWrite = Clock::time_point::min();  // when its last write began
    };

    void Loop();
    // The waiting slot to write now, or slots_.end() with `until` set to when one may be written.
    std::vector<Pending>::iterator NextDue(Clock::time_point now, Clock::time_point& until);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // One slot a path, kept when written so that its buffer is reused.
    std::vector<Pending> slots_;
    const Clock::duration minInterval_;
    bool writing_ = false;
    bool stopping_ = false;
    int draining_ = 0;  // callers in Drain: what waits is written without waiting its interval
    std::uint64_t written_ = 0;
    std::uint64_t dropped_ = 0;
    std::thread thread_;
};

}  // namespace engine
