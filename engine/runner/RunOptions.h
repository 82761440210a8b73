#pragma once
#include <cstdint>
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
};

}  // namespace engine
