#pragma once
#include <cstdint>

namespace stackfort {

// The state of a run; a process-wide value that survives scene reloads.
enum class GameState : std::int32_t {
    BeforeStart = 0,
    Normal = 1,
    Victory = 2,
    Failed = 3,
    Finish = 4,
    TutorialPlaying = 5,
};

}  // namespace stackfort
