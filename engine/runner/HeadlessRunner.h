#pragma once
#include <filesystem>

#include "engine/runner/AppIdentity.h"
#include "engine/runner/RunOptions.h"

namespace engine {

// Runs the game without a window (see RunSession for what a run sets up): silent sound, no
// vibration, the screen size of the options, a fixed frame time for --frames or --seconds, fed
// by the input script, and the scene dump at the end. Returns the process exit code.
class HeadlessRunner {
public:
    explicit HeadlessRunner(RunOptions options, AppIdentity identity = {})
        : options_(std::move(options)), identity_(std::move(identity)) {}
    int Run();

private:
    RunOptions options_;
    AppIdentity identity_;
};

}  // namespace engine
