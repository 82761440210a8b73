#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/publisher/AnalyticsParams.h"

namespace engine {

// One event waiting in the analytics queue, stamped when it was sent.
struct AnalyticsEvent {
    enum class Kind { LevelStarted, LevelCompleted, LevelFailed, Custom };

    std::uint64_t seq = 0;
    std::chrono::system_clock::time_point time;
    Kind kind = Kind::Custom;
    // The level of a level event, the value of a custom one.
    int number = 0;
    std::string name;
    std::optional<AnalyticsParams> params;
    // The file it goes to, shared by the events sent to the same one.
    std::shared_ptr<const std::filesystem::path> file;

    // One JSON object and a newline, fields in a fixed order:
    //   {"time":"2024-05-01T12:34:56.789Z","seq":1,"event":"level_started","level":1}
    //   {"time":"...","seq":2,"event":"custom","name":"bridge_unlocked","value":0,"params":{...}}
    // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
    std::string ToJsonLine() const;
};

}  // namespace engine
