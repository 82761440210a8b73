#pragma once
#include <CLI/CLI.hpp>

#include "engine/runner/RunOptions.h"

namespace engine {

// The engine's part of the command line. The application adds its own options and
// subcommands to the same CLI::App before parsing.
class CommandLine {
public:
    static void AddRunOptions(CLI::App& app, RunOptions& options);
    // Parses; returns an exit code to leave with (0 after --help, 2 for a bad value), or nothing
    // to go on with the run.
    static std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);
};

}  // namespace engine
