#include "engine/services/BackgroundFileWriter.h"

#include <algorithm>
#include <utility>

#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {
// Each test starts with no writes in flight and no thread of an earlier test.
const bool writerResets = ProcessState::AddReset([] { BackgroundFileWriter::Instance().Stop(); });
}  // namespace

BackgroundFileWriter& BackgroundFileWriter::Instance() {
    static BackgroundFileWriter writer;
    return writer;
}

BackgroundFileWriter::~BackgroundFileWriter() {
    Stop();
}

void BackgroundFileWriter::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                 std::string_view failurePrefix) {
    std::unique_lock lock(mutex_);
    auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Pending& p) { return p.path == path; });
    if (slot == slots_.end()) {
        slots_.push_back(Pending{path, {}, {}, false});
        slot = slots_.end() - 1;
    }
    // A busy writer looks for more before it sleeps, and one already told need not be again.
    const bool wake = !writing_ && !slot->waiting;
    if (slot->waiting) {
        ++dropped_;
    }
    slot->bytes.assign(bytes.begin(), bytes.end());
    slot->failurePrefix.assign(failurePrefix);
    slot->waiting = true;
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Loop(); });
    }
    lock.unlock();
    // After unlocking, so that the woken writer does not block at once on the lock.
    if (wake) {
        wake_.notify_one();
    }
}

void BackgroundFileWriter::Drain() {
    std::unique_lock lock(mutex_);
    ++draining_;
    wake_.notify_one();
    idle_.wait(lock, [this] {
        return !writing_ &&
               std::none_of(slots_.begin(), slots_.end(), [](const Pending& p) { return p.waiting; });
    });
    --draining_;
}

void BackgroundFileWriter::Stop() {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            return;
        }
        stopping_ = true;
        wake_.notify_one();
    }
    // The loop writes everything waiting before it ends.
    thread_.join();
    std::lock_guard lock(mutex_);
    thread_ = std::thread();
    slots_.clear();
}

std::uint64_t BackgroundFileWriter::WrittenCount() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::uint64_t BackgroundFileWriter::DroppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::vector<BackgroundFileWriter::Pending>::iterator BackgroundFileWriter::NextDue(Clock::time_point now,
                                                                                   Clock::time_point& until) {
    const bool hurry = stopping_ || draining_ > 0;
    until = Clock::time_point::max();
    for (auto slot = slots_.begin(); slot != slots_.end(); ++slot) {
        if (!slot->waiting) {
            continue;
        }
        const Clock::time_point ready = slot->lastWrite + minInterval_;
        if (hurry || ready <= now) {
            return slot;
        }
        until = std::min(until, ready);
    }
    return slots_.end();
}

void BackgroundFileWriter::Loop() {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    std::string failurePrefix;
    std::unique_lock lock(mutex_);
    while (true) {
        Clock::time_point until;
        auto slot = NextDue(Clock::now(), until);
        if (slot == slots_.end()) {
            if (stopping_) {
                return;  // nothing left to write
            }
            // Woken early by a Write, a Drain or Stop, it looks again.
            if (until == Clock::time_point::max()) {
                wake_.wait(lock);
            } else {
                wake_.wait_until(lock, until);
            }
            continue;
        }
        // Swapped, so that the slot keeps a buffer for the next Write and nothing is copied here.
        path = slot->path;
        bytes.swap(slot->bytes);
        failurePrefix = slot->failurePrefix;
        slot->waiting = false;
        slot->lastWrite = Clock::now();
        writing_ = true;
        lock.unlock();
        const Status done = AtomicFile::Write(path, std::as_bytes(std::span(bytes)));
        if (!done) {
            Log::Error(failurePrefix + done.GetError());
        }
        lock.lock();
        writing_ = false;
        ++written_;
        idle_.notify_all();
    }
}

}  // namespace engine
