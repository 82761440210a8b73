/*
 * Ties a capture to the log for exactly its own lifetime: construction registers it and
 * destruction removes it. In between, the log pushes messages in through Record, and the searches
 * read them under the capture's mutex.
 */
#include "engine/services/LogCapture.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace engine {

LogCapture::LogCapture() {
    Log::AddCapture(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress to finish, so the members are not destroyed while Record uses
    // them.
    Log::RemoveCapture(this);
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    // An empty text matches as soon as one line has been recorded.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Copies the text, since the view may not outlive the call.
    lines_.push_back(LogLine{level, std::string(text)});
}

}  // namespace engine
