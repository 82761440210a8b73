/*
 * Works out a frame count up front, then steps a RunSession that many times with a constant time
 * step. A quit request from a step ends the loop early but still passes through Finish with its
 * code.
 */
#include "engine/runner/HeadlessRunner.h"

#include <cmath>

#include "engine/runner/RunSession.h"
#include "engine/services/Log.h"

namespace engine {

int HeadlessRunner::Run() {
    if (!options_.frames && !options_.seconds) {
        Log::Error("A headless run needs --frames N or --seconds S");
        return 2;
    }
    RunSession session(options_, identity_);
    // A headless run makes no sound and no vibration; both are recorded for tests and dumps.
    if (auto failed = session.Start(AudioMode::Silent, false)) {
        return *failed;
    }
    const double dt = options_.frameTime;
    // Rounded up to cover the whole time: 1 second at 0.3 gives 4 frames. Subtracting 1e-9 keeps a
    // quotient such as 60.00000000000001 from costing an extra frame.
    const std::uint64_t frames = options_.frames
                                     ? *options_.frames
                                     : static_cast<std::uint64_t>(std::ceil(*options_.seconds / dt - 1e-9));
    int exitCode = 0;
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
        session.BeginFrame();
        session.FeedScript(dt);
        if (auto quit = session.Step(dt)) {
            exitCode = *quit;
            break;
        }
    }
    return session.Finish(exitCode);
}

}  // namespace engine
