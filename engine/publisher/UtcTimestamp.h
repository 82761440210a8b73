#pragma once
#include <chrono>
#include <string>

namespace engine {

// Instants as ISO-8601 UTC text with milliseconds: "2024-05-01T12:34:56.789Z".
class UtcTimestamp {
public:
    static std::string Format(std::chrono::system_clock::time_point time);
};

}  // namespace engine
