#pragma once
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The tag written in front of every line: "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

}  // namespace engine
