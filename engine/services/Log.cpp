/*
 * Formats each message once and passes it, under one mutex, to standard error, the open log file
 * and the registered captures, in that order. The file copy gets a local timestamp in front, while
 * captures receive the bare level and text. Opening, closing and echo changes take the same mutex,
 * so they take effect between whole lines. A failed file write shuts down file output only; the
 * other outputs carry on.
 */
#include "engine/services/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/services/LogCapture.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    // Null means that no file logging takes place. The log owns this handle and closes it when it
    // is replaced, closed or broken.
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    // Borrowed pointers: a capture adds itself when constructed and removes itself when destroyed.
    std::vector<LogCapture*> captures;
};

// Never destroyed, so that code running during static destruction can still log.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

std::string FormatLine(LogLevel level, std::string_view text) {
    std::string line;
    // The longest tag, "[warning] ", takes 10 characters and the newline one more, so 12 spare
    // bytes avoid a second allocation.
    line.reserve(text.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

// The local time now, "2026-12-25 09:50:01.123" (or without the milliseconds).
std::string LocalTime(bool milliseconds) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills a caller-owned struct, unlike localtime, whose shared buffer other threads could
    // overwrite.
    localtime_r(&seconds, &local);
    // The longest text is 19 characters of date and time, 4 of ".123" and a terminator, 24 in all.
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    if (milliseconds) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        length += static_cast<std::size_t>(
            std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(ms)));
    }
    return std::string(text, length);
}

// The caller must hold the state's mutex and have checked that the file is open.
void WriteToFile(LogState& state, const std::string& line) {
    const bool written =
        std::fwrite(line.data(), 1, line.size(), state.file) == line.size() && std::fflush(state.file) == 0;
    if (!written) {
        // Stop writing to a broken file, but say so once where it can still be seen.
        const std::string failure = FormatLine(
            LogLevel::Error, "cannot write log file " + state.filePath.string() + ": " +
                                 std::generic_category().message(errno) + "; file logging stopped");
        // Goes straight to standard error, whatever the echo setting. Log::Error would lock the
        // mutex that the caller already holds and never return.
        std::fwrite(failure.data(), 1, failure.size(), stderr);
        std::fclose(state.file);
        state.file = nullptr;
    }
}

const bool fileResets = ProcessState::AddReset(&Log::CloseFile);

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Formatting needs no shared state, so it is done before the lock to keep the locked part
    // short.
    const std::string line = FormatLine(level, text);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (state.file != nullptr) {
        // The time is read under the lock, so timestamps are taken in the order the lines are
        // written.
        WriteToFile(state, LocalTime(true) + " " + line);
    }
    for (LogCapture* capture : state.captures) {
        // Record locks the capture's own mutex while the log's is held. It must not log, and
        // nothing may log while holding a capture's mutex, or the two could deadlock.
        capture->Record(level, text);
    }
}

Status Log::OpenFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // "a" appends to earlier runs, and "e" closes the handle on exec so that child processes do
    // not inherit it.
    std::FILE* file = ec ? nullptr : std::fopen(path.c_str(), "ae");
    if (file == nullptr) {
        const std::string reason = ec ? ec.message() : std::generic_category().message(errno);
        return Unexpected("cannot open log file " + path.string() + ": " + reason);
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // The old file is closed only now that the new one is open, so a failed OpenFile leaves the
    // earlier file in use.
    if (state.file != nullptr) {
        std::fclose(state.file);
    }
    state.file = file;
    state.filePath = path;
    return Done{};
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    state.filePath.clear();
}

void Log::StartRun(std::string_view title) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        // The separator carries its own time, so it skips the usual timestamp and level tag.
        WriteToFile(state, "===== " + LocalTime(false) + " " + std::string(title) + " =====\n");
    }
}

void Log::SetEcho(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = enabled;
}

bool Log::Echoes() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.echo;
}

void Log::AddCapture(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

void Log::RemoveCapture(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Write walks this list under the same mutex, so once this returns no thread is still using
    // the capture. A pointer that is not listed changes nothing.
    state.captures.erase(std::remove(state.captures.begin(), state.captures.end(), capture),
                         state.captures.end());
}

}  // namespace engine
