#pragma once
#include <filesystem>

#include "engine/runner/RunOptions.h"

namespace engine {

// Runs the game without a window: the platform services set up from the options (data
// directory, log file, settings store, seed, assets, screen size), one World with its
// physics, tweens and scene manager, the first scene of the build order (or --scene), then a
// fixed frame time for --frames or --seconds, fed by the input script, and the scene dump at
// the end. Returns the process exit code.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunOptions options) : options_(std::move(options)) {}
    int Run();

private:
    bool SetUpServices();
    RunOptions options_;
};

}  // namespace engine
