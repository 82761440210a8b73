// stackfort: the game's executable. Headless runs and the save-file tools work everywhere; the
// windowed game needs a display.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/SaveCommands.h"
#include "engine/runner/CommandLine.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/services/Version.h"
#include "game/core/GameComponents.h"

int main(int argc, char** argv) {
    CLI::App app{"Stackfort: walk the islands, stack the bills, build the towers, hold the line.",
                 "stackfort"};
    app.set_version_flag("--version", std::string(engine::Version::String()));
    engine::RunOptions options;
    engine::CommandLine::AddRunOptions(app, options);
    stackfort::SaveCommands saveCommands;
    saveCommands.Add(app);
    if (auto exitCode = engine::CommandLine::Parse(app, argc, argv)) {
        return *exitCode;
    }

    engine::EngineComponents::Register();
    stackfort::GameComponents::Register();
    if (auto exitCode = saveCommands.Run(options)) {
        return *exitCode;
    }
    if (options.headless) {
        return engine::HeadlessRunner(options).Run();
    }
    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!hasDisplay) {
        std::cerr << "stackfort: no display found; run with --headless, or in a virtual display with "
                     "xvfb-run stackfort\n";
    } else {
        std::cerr << "stackfort: this build has no window yet; run with --headless (see --help)\n";
    }
    return 1;
}
