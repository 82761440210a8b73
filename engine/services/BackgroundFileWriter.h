#pragma once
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
// A failed write is logged as an error naming the file, on the writer thread; the next Write of
// that path tries again. Process-wide, reached through Instance(); Write and Drain may be called
// from any thread.
class BackgroundFileWriter {
public:
    static BackgroundFileWriter& Instance();

    BackgroundFileWriter() = default;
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
    };

    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // One slot a path, kept when written so that its buffer is reused.
    std::vector<Pending> slots_;
    bool writing_ = false;
    bool stopping_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t dropped_ = 0;
    std::thread thread_;
};

}  // namespace engine
