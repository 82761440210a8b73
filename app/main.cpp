// stackfort: the game's executable. Headless runs and the save-file tools work everywhere; the
// windowed game, its screenshots and the render benchmark need a display (xvfb-run serves).
#include <CLI/CLI.hpp>

#include "app/SaveCommands.h"
#include "engine/runner/CommandLine.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/WindowedRunner.h"
#include "engine/services/Version.h"
#include "game/GameComponents.h"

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
    // Without a display this says so in one line and leaves with 1.
    return engine::WindowedRunner(options).Run();
}
