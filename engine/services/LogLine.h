#pragma once
#include <string>

#include "engine/services/LogLevel.h"

namespace engine {

// One line as a LogCapture saw it: the level and the text without the "[level] " tag.
struct LogLine {
    LogLevel level;
    std::string text;
};

}  // namespace engine
