#pragma once
#include <functional>

namespace stackfort {

// The game's command line and run, shared by the `stackfort` executable and the samples'
// one: parses the options, registers the engine's and the game's components (then the
// caller's extras), runs a save command if one was given, else a headless or windowed run.
// Returns the process exit code.
class GameMain {
public:
    static int Run(int argc, char** argv, const std::function<void()>& registerExtras = {});
};

}  // namespace stackfort
