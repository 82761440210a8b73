#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// How a run is started; filled from the command line (see CommandLine).
struct RunOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::optional<std::uint64_t> seed;
    std::string inputScript;
    std::string dumpScene;
    std::string dataDir;
    std::string assetsDir;
    // A scene by resource path to open instead of the first in build order ("Scenes/Sample").
    std::string scene;
    // The remote settings file and the analytics log; empty: the defaults in the data directory.
    std::string remoteConfig;
    std::string analytics;

    // Whether --frame-time and --screen were given: a window then steps by that frame time and
    // opens at that size instead of the measured time and the portrait default.
    bool frameTimeGiven = false;
    bool screenSizeGiven = false;
    // Windowed runs: a PNG of the frame at a game time or frame number (else the last frame),
    // and the render benchmark (frame-time percentiles and draw calls).
    std::string screenshot;
    std::optional<double> atSeconds;
    std::optional<std::uint64_t> atFrame;
    bool benchRender = false;
    // An input source of the app's (a bot, a replay) that feeds each frame after the input
    // script's events, with the frame's time in seconds: the same path as a player's input.
    std::function<void(double)> frameInput;
};

}  // namespace engine
