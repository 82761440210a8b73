#pragma once
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "engine/runner/RunOptions.h"

namespace stackfort {

class Autopilot;
class RunRecorder;

// `--autopilot`: the bot plays the run, in the window or with --headless, through the same
// input as a player; `--autopilot-record DIR` also writes its timeline and milestones there
// (what `stackfort simulate` reads). The bot's seed is the run's random seed.
class AutopilotOption {
public:
    AutopilotOption();
    ~AutopilotOption();
    AutopilotOption(const AutopilotOption&) = delete;
    AutopilotOption& operator=(const AutopilotOption&) = delete;

    void Add(CLI::App& app);
    // After parsing: hands the bot to the run as its frame input when --autopilot was given.
    void Attach(engine::RunOptions& options);

private:
    void Frame(double dt);

    bool enabled_ = false;
    std::string recordDir_;
    std::unique_ptr<Autopilot> bot_;
    std::unique_ptr<RunRecorder> recorder_;
};

}  // namespace stackfort
