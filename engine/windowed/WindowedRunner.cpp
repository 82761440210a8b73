/*
 * Runs the program in a window: opens it, starts a session, and repeats input, simulation, 3D
 * scene, overlays and buffer swap until something ends the run. Overlays prepare inside the
 * renderer's callback and draw after the scene, in the order they were added. A screenshot is read
 * between drawing and swapping, and a benchmark times each frame beside an empty one. Run returns
 * the process exit code, and teardown goes in order from overlays to renderer, session and
 * devices, with the window still open.
 */
#include "engine/windowed/WindowedRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/World.h"
#include "engine/devices/OpenAlBackend.h"
#include "engine/devices/SdlHapticDevice.h"
#include "engine/display/Renderer.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"
#include "engine/runner/FramePlan.h"
#include "engine/runner/FrameTimeStats.h"
#include "engine/runner/RunSession.h"
#include "engine/services/Log.h"
#include "engine/windowed/UiOverlay.h"

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;

std::string NoWindowHint(const AppIdentity& identity) {
    return "run with --headless, or under a virtual display: xvfb-run -a -s \"-screen 0 1080x1920x24\" " +
           identity.command;
}

// Wraps a plain draw function as an overlay. It keeps the base class's empty Prepare, so all its
// work happens in Draw.
class FunctionOverlay : public Overlay {
public:
    explicit FunctionOverlay(std::function<int(World&, Vec2)> draw) : draw_(std::move(draw)) {}
    int Draw(World& world, Vec2 viewport) override { return draw_(world, viewport); }

private:
    std::function<int(World&, Vec2)> draw_;
};

// The cold start's figure: when the first frame reached the screen, as wall-clock time (which
// tools/cold-start.sh compares with the moment it started the program) and as time since the
// process began (to the kernel's 10 ms tick).
void LogFirstFrame() {
    timespec wall{};
    timespec boot{};
    clock_gettime(CLOCK_REALTIME, &wall);
    // The kernel gives the process start relative to boot, so the current time must come from the
    // boot clock to be subtracted from.
    clock_gettime(CLOCK_BOOTTIME, &boot);
    std::string sinceStart = "?";
    std::string text(1024, '\0');
    if (std::FILE* stat = std::fopen("/proc/self/stat", "re")) {
        // Shrinks the buffer to the bytes actually read. If the file cannot be opened the text is
        // empty, no bracket is found and the log shows "?".
        text.resize(std::fread(text.data(), 1, text.size(), stat));
        std::fclose(stat);
    } else {
        text.clear();
    }
    // Field 22, start time in clock ticks after boot, counted after the name's closing bracket.
    if (const auto close = text.rfind(')'); close != std::string::npos) {
        // The name may itself contain spaces or brackets, hence the search from the end. Skipping
        // the bracket and the space after it makes field 3 the first one read.
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        // The body is empty on purpose: after twenty reads, field holds number 22.
        for (int i = 3; i <= 22 && fields >> field; ++i) {
        }
        // At 100 ticks per second, for example, 12345 ticks are 123.45 seconds after boot.
        const double started =
            std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
        const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.0f", (now - started) * 1000.0);
        sinceStart = ms;
    }
    char line[160];
    // Nanoseconds are cut to microseconds and padded to six digits, so that they read correctly as
    // a decimal fraction.
    std::snprintf(line, sizeof line,
                  "First frame drawn at %lld.%06ld s (wall clock), %s ms after the process started",
                  static_cast<long long>(wall.tv_sec), wall.tv_nsec / 1000, sinceStart.c_str());
    Log::Info(line);
}

double SecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void PrintBenchmark(const FrameTimeStats& stats, const FrameTimeStats& submit, const FrameTimeStats& swap,
                    const FrameTimeStats& empty, const std::string& display, double rendererCalls,
                    double rendererTriangles) {
    // Medians of 8 ms and 2 ms print as 125 fps and 4.00x. A median of zero prints 0 for the
    // figure that would divide by it.
    const double sceneMs = stats.PercentileMs(50);
    const double emptyMs = empty.PercentileMs(50);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "render benchmark: %zu frames, %s\n"
                  "frame time ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  (%.0f fps at the median)\n"
                  "of which drawing (p50) %.2f ms, swap %.2f ms\n"
                  "draw calls per frame: %.1f (3D scene %.1f, overlays %.1f); 3D triangles %.0f\n"
                  "empty frame (clear and swap only, one after each of the scene's) ms: p50 %.2f  p90 %.2f\n"
                  "scene / empty at the median: %.2fx (p50 %.2f ms / %.2f ms, %.1f draw calls)\n",
                  stats.Count(), display.c_str(), sceneMs, stats.PercentileMs(90), stats.PercentileMs(99),
                  stats.MaxMs(), sceneMs > 0.0 ? 1000.0 / sceneMs : 0.0, submit.PercentileMs(50),
                  swap.PercentileMs(50), stats.MeanDrawCalls(), rendererCalls,
                  stats.MeanDrawCalls() - rendererCalls, rendererTriangles, emptyMs, empty.PercentileMs(90),
                  emptyMs > 0.0 ? sceneMs / emptyMs : 0.0, sceneMs, emptyMs, stats.MeanDrawCalls());
    std::cout << text << std::flush;
}
}  // namespace

WindowedRunner::WindowedRunner(RunOptions options, AppIdentity identity)
    : options_(std::move(options)), identity_(std::move(identity)) {
    // Added first, so overlays added by callers are drawn on top of the UI.
    AddOverlay(std::make_unique<UiOverlay>());
}

void WindowedRunner::AddOverlay(std::unique_ptr<Overlay> overlay) {
    if (overlay != nullptr) {
        overlays_.push_back(std::move(overlay));
    }
}

void WindowedRunner::AddOverlay(std::function<int(World& world, Vec2 viewport)> draw) {
    // An empty std::function would throw when called, so it is dropped here and not in the middle
    // of a frame.
    if (draw) {
        overlays_.push_back(std::make_unique<FunctionOverlay>(std::move(draw)));
    }
}

// Failing to find a display, open the window or start the renderer returns 1; a failed session
// start returns the session's own code.
int WindowedRunner::Run() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::cerr << identity_.command << ": no display (DISPLAY and WAYLAND_DISPLAY are not set); "
                  << NoWindowHint(identity_) << "\n";
        return 1;
    }
    const FramePlan plan(options_);
    Window::Options windowOptions;
    windowOptions.title = identity_.windowTitle;
    if (options_.screenSizeGiven) {
        windowOptions.size =
            Vec2(static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight));
    }
    // The benchmark measures drawing, not waiting for the display.
    windowOptions.vsync = !options_.benchRender;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, &error);
    if (window == nullptr) {
        std::cerr << identity_.command << ": no window: " << error << "; " << NoWindowHint(identity_) << "\n";
        return 1;
    }

    // This side of the program has the devices: sound through OpenAL, rumble on SDL's controllers.
    AudioSystem::SetDeviceOpener(
        [](std::string* failure) -> std::unique_ptr<AudioBackend> { return OpenAlBackend::Open(failure); });
    Haptics::SetDevice(std::make_unique<SdlHapticDevice>());

    // The block below makes the session and renderer end before the devices are shut down, while
    // the window, declared outside it, outlives both.
    int exitCode = 0;
    {
        RunSession session(options_, identity_);
        // Pictures and benchmarks stay quiet; a played game has sound and vibration.
        const bool quiet = plan.WantsScreenshot() || options_.benchRender;
        if (auto failed = session.Start(quiet ? AudioMode::Silent : AudioMode::Device, !quiet)) {
            return *failed;
        }
        window->RefreshSizes();
        const std::string display = window->Description();
        Log::Info("Window " + display);

        Renderer renderer;
        if (!renderer.Initialize()) {
            std::cerr << identity_.command << ": the renderer cannot start (see the log); "
                      << NoWindowHint(identity_) << "\n";
            return 1;
        }
        // Only overlays that initialized are prepared, drawn and shut down. The pointers do not
        // own them; overlays_ does.
        std::vector<Overlay*> overlays;
        for (const auto& overlay : overlays_) {
            if (overlay->Initialize()) {
                overlays.push_back(overlay.get());
            }
        }

        World& world = session.GetWorld();
        FrameTimeStats stats;
        // Where a frame's time goes: a software rasterizer transforms vertices while the draw
        // calls are made, and fills pixels when the frame is swapped.
        FrameTimeStats submitStats;
        FrameTimeStats swapStats;
        // The yardstick: a frame that only clears and swaps, drawn after each of the scene's so
        // that both meet the same load of a shared machine.
        FrameTimeStats emptyStats;
        double rendererCalls = 0.0;
        double rendererTriangles = 0.0;
        bool taken = false;
        bool open = true;
        std::uint64_t frame = 0;
        SteadyClock::time_point previous = SteadyClock::now();
        while (true) {
            const SteadyClock::time_point start = SteadyClock::now();
            // The first frame has no predecessor to measure, so it takes the configured step, as
            // does every frame under fixed timing. Otherwise the measured time is capped at
            // kMaxFrameTime, so a long stall does not become one huge step.
            const double dt = plan.FixedFrameTime() || frame == 0
                                  ? options_.frameTime
                                  : std::clamp(SecondsBetween(previous, start), 0.0, kMaxFrameTime);
            previous = start;

            session.BeginFrame();
            open = window->PumpEvents();
            session.FeedScript(dt);
            // A quit request is only remembered here. The frame is still drawn, and can still be
            // captured, before the loop ends.
            const std::optional<int> quit = session.Step(dt);
            // Counted before drawing, so the first frame is number 1 in the checks below.
            ++frame;

            // Asked anew each frame, so a resized window is followed.
            const Vec2 viewport = window->DrawableSize();
            const SteadyClock::time_point drawStart = SteadyClock::now();
            renderer.Render(world, viewport, [&] {
                for (Overlay* overlay : overlays) {
                    overlay->Prepare(world, viewport);
                }
            });
            int drawCalls = renderer.LastFrameStats().drawCalls;
            // Summed over the run for the benchmark's means, while drawCalls covers this frame and
            // also takes in the overlays.
            rendererCalls += renderer.LastFrameStats().drawCalls;
            rendererTriangles += static_cast<double>(renderer.LastFrameStats().triangles);
            for (Overlay* overlay : overlays) {
                drawCalls += overlay->Draw(world, viewport);
            }
            const double time = world.GetClock().TimeSinceStart();
            bool failedShot = false;
            if (!taken && plan.ScreenshotDue(frame, time)) {
                // Set even if writing fails, so the capture is tried once.
                taken = true;
                // Must come before the swap, after which the back buffer's contents are undefined.
                const Picture image =
                    Screenshot::ReadBackBuffer(static_cast<int>(viewport.x), static_cast<int>(viewport.y));
                const Status written = Screenshot::WritePng(image, options_.screenshot);
                failedShot = !written;
                if (failedShot) {
                    Log::Error(written.GetError());
                } else {
                    Log::Info("Screenshot of frame " + std::to_string(frame) + " (" + std::to_string(time) +
                              " s) written to " + options_.screenshot);
                }
            }
            const SteadyClock::time_point swapStart = SteadyClock::now();
            window->SwapBuffers();
            if (frame == 1) {
                LogFirstFrame();
            }
            if (options_.benchRender) {
                // If a frame starts at 0 ms, begins drawing at 2, swaps at 7 and ends at 8, the
                // frame time is 8, drawing 5 and swap 1. The frame time thus includes simulation.
                const SteadyClock::time_point end = SteadyClock::now();
                stats.Add(SecondsBetween(start, end), drawCalls);
                submitStats.Add(SecondsBetween(drawStart, swapStart), 0);
                swapStats.Add(SecondsBetween(swapStart, end), 0);
                // The end time was taken before this, so the empty frame does not count towards
                // the scene's figures.
                const SteadyClock::time_point emptyStart = SteadyClock::now();
                renderer.Clear(viewport);
                window->SwapBuffers();
                emptyStats.Add(SecondsBetween(emptyStart, SteadyClock::now()), 0);
            }
            // A failed screenshot takes precedence over the session's quit code. Closing the
            // window or reaching the planned end leaves the code at 0.
            if (failedShot) {
                exitCode = 1;
                break;
            }
            if (quit) {
                exitCode = *quit;
                break;
            }
            if (!open || plan.Ends(frame, time, taken)) {
                break;
            }
        }

        if (plan.WantsScreenshot() && !taken) {
            Log::Error("The run ended at frame " + std::to_string(frame) +
                       " before its screenshot was due; " + options_.screenshot + " was not written");
            // A failure code from the session is kept; only a 0 is turned into 1.
            exitCode = exitCode != 0 ? exitCode : 1;
        }
        if (options_.benchRender && stats.Count() > 0) {
            PrintBenchmark(stats, submitStats, swapStats, emptyStats, display,
                           rendererCalls / static_cast<double>(stats.Count()),
                           rendererTriangles / static_cast<double>(stats.Count()));
        }
        // Overlays and then the renderer shut down while the window still exists, since releasing
        // GL resources needs its context.
        for (Overlay* overlay : overlays) {
            overlay->Shutdown();
        }
        renderer.Shutdown();
        // The session has the last word on the exit code.
        exitCode = session.Finish(exitCode);
    }
    AudioSystem::Shutdown();
    Haptics::Shutdown();
    return exitCode;
}

}  // namespace engine
