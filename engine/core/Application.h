#pragma once
#include <optional>

namespace engine {

// Asks the running game to stop after the current frame with an exit code; the runner that
// owns the main loop honours it.
class Application {
public:
    static void Quit(int exitCode = 0);
    static std::optional<int> QuitRequested();
    static void ClearQuit();
};

}  // namespace engine
