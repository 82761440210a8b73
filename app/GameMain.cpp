/*
 * Turns a command line into one process run and its exit code. The local option objects are bound
 * to the parser first, parsing fills them, and the later steps read them, so they have to outlive
 * the parse. Each step that may end the run returns an optional exit code, where an empty one
 * means carry on.
 */
#include "app/GameMain.h"

#include <CLI/CLI.hpp>

#include "app/GameIdentity.h"
#include "app/SaveCommands.h"
#include "app/autopilot/AutopilotOption.h"
#include "app/simulate/SimulateCommand.h"
#include "engine/runner/CommandLine.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/services/Version.h"
#include "engine/windowed/WindowedRunner.h"
#include "game/GameComponents.h"

namespace stackfort {

int GameMain::Run(int argc, char** argv, const std::function<void()>& registerExtras) {
    // Before anything reads the data folder or the assets, the save commands included.
    const engine::AppIdentity identity = GameIdentity();
    identity.Apply();
    CLI::App app{"Stackfort: walk the islands, stack the bills, build the towers, hold the line.",
                 "stackfort"};
    app.set_version_flag("--version", identity.name + " " + engine::Version::Described());
    engine::RunOptions options;
    engine::CommandLine::AddRunOptions(app, options);
    SaveCommands saveCommands;
    saveCommands.Add(app);
    AutopilotOption autopilot;
    autopilot.Add(app);
    SimulateCommand simulate;
    simulate.Add(app);
    // A value here ends the run before any component is registered.
    if (auto exitCode = engine::CommandLine::Parse(app, argc, argv)) {
        return *exitCode;
    }

    engine::EngineComponents::Register();
    GameComponents::Register();
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (registerExtras) {
        registerExtras();
    }
    if (auto exitCode = saveCommands.Run(options)) {
        return *exitCode;
    }
    if (auto exitCode = simulate.Run(options)) {
        return *exitCode;
    }
    // Comes after both subcommands and before the headless choice, so either runner gets the
    // autopilot's changes to the options.
    autopilot.Attach(options);
    if (options.headless) {
        return engine::HeadlessRunner(options, identity).Run();
    }
    // Without a display this says so in one line and leaves with 1.
    return engine::WindowedRunner(options, identity).Run();
}

}  // namespace stackfort
