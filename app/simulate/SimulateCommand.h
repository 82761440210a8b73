#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runner/RunOptions.h"

namespace stackfort {

// `stackfort simulate`: the autopilot plays --runs seeds for --hours of game time each, headless,
// as child processes of this executable (--jobs at once, by default as many as the cores this
// process may use), each on a fresh data folder under --out. Every --remote-config given runs
// the same seeds again, so unlock rules can be compared. Prints a progress line while it runs
// and a table at the end; writes summary.json beside the runs' folders. Exit 0 when every run
// passed its checks, 1 when one failed, 2 for bad options.
class SimulateCommand {
public:
    explicit SimulateCommand(std::ostream& out = std::cout, std::ostream& err = std::cerr);

    void Add(CLI::App& app);
    // After parsing: the exit code when the command was given, nothing otherwise.
    std::optional<int> Run(const engine::RunOptions& options);

    // The cores this process may run on.
    static int AvailableCores();

private:
    struct Job {
        std::string remoteConfig;
        std::uint64_t seed = 0;
        std::string dir;
    };

    int Simulate(const engine::RunOptions& options);
    std::vector<std::string> ChildArguments(const Job& job, const engine::RunOptions& options) const;
    static int Launch(const std::vector<std::string>& arguments, const std::string& console);

    std::ostream& out_;
    std::ostream& err_;
    CLI::App* command_ = nullptr;
    double hours_ = 1.0;
    int runs_ = 8;
    int jobs_ = 0;
    std::uint64_t firstSeed_ = 1;
    std::vector<std::string> remoteConfigs_;
    std::string outDir_;
};

}  // namespace stackfort
