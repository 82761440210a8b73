#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunOptions.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"

namespace stackfort::bench {

// What the benchmarks of the real game share: a data folder of their own, and the options of a
// quiet headless run of the game with the components registered.
class GameBenchRun {
public:
    static std::filesystem::path MakeDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stackfort-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary data folder");
        }
        return pattern;
    }
    static engine::RunOptions Options(const std::filesystem::path& data, double frameTime) {
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::Log::SetEcho(false);
        engine::RunOptions options;
        options.headless = true;
        options.seed = 1;
        options.frameTime = frameTime;
        options.dataDir = data.string();
        return options;
    }
};

}  // namespace stackfort::bench
