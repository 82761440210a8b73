#pragma once
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/services/LogLine.h"

namespace engine {

// Records every log line written while it is alive, so tests can check what was reported.
// Several captures may be alive at once; each sees every line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether any recorded line's text contains `text`.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;

    // Read it only when no other thread is still logging.
    const std::vector<LogLine>& Lines() const { return lines_; }

private:
    friend class Log;
    void Record(LogLevel level, std::string_view text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
