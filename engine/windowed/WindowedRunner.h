#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/runner/AppIdentity.h"
#include "engine/runner/RunOptions.h"
#include "engine/windowed/Overlay.h"

namespace engine {

class World;

// Runs the game in a window (see RunSession for what a run sets up). Each frame:
// Input::BeginFrame, the window's events, the input script, World::Step, the 3D scene
// (Renderer; the overlays prepare while its shadow map fills), the overlays, the swap. Frames
// step by the measured frame time, at most 0.1 s, or by --frame-time with --screenshot,
// --bench-render or --frame-time itself (see FramePlan for when the screenshot is taken and
// when the run ends). Returns the process exit code; 1 with one line on standard error when
// there is no display or no OpenGL 3.3. A played game sounds through OpenAL and vibrates SDL
// game controllers: the runner installs both devices.
class WindowedRunner {
public:
    static constexpr double kMaxFrameTime = 0.1;

    // The UI is the first overlay of every run.
    explicit WindowedRunner(RunOptions options, AppIdentity identity = {});

    void AddOverlay(std::unique_ptr<Overlay> overlay);
    // An overlay that is only a draw function returning its draw calls.
    void AddOverlay(std::function<int(World& world, Vec2 viewport)> draw);

    int Run();

private:
    RunOptions options_;
    AppIdentity identity_;
    std::vector<std::unique_ptr<Overlay>> overlays_;
};

}  // namespace engine
