#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"

namespace stackfort {

// Writes what an autopilot run does, for the simulation report: in `dir`, timeline.jsonl gets
// one line a game minute (money carried, earned by source and spent by sink, experience,
// islands, towers and their levels, enemy paths no tower reaches, upgrades, live enemies, kills,
// generator hit points, breakdowns) and run.json the milestones with their game times and the problems that
// fail the run (no progress for ten game minutes while there is money and something to pay, the character off
// walkable ground). run.json is rewritten every game minute and at the end.
class RunRecorder {
public:
    static constexpr double kLinePeriod = 60.0;
    static constexpr double kStuckAfter = 600.0;
    static constexpr double kOffGroundAfter = 2.0;
    // The stretch at the end of a run that run.json sums up as "recent": what a run that stopped
    // short of an island was doing when it ran out of time.
    static constexpr double kRecentSpan = 1800.0;

    RunRecorder(std::filesystem::path dir, std::uint64_t seed);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // After the autopilot's input of a frame of `dt` seconds.
    void Frame(const Autopilot& bot, double dt);
    // Writes run.json as it stands.
    void WriteSummary();

    const nlohmann::ordered_json& Milestones() const { return milestones_; }
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Attribute(const Autopilot& bot, int change);
    void CheckMilestones(const Autopilot& bot);
    void CheckProblems(const Autopilot& bot, double dt);
    void Milestone(const std::string& name);
    void Problem(const std::string& what);
    nlohmann::ordered_json Line(const Autopilot& bot) const;
    nlohmann::ordered_json Recent() const;
    // The bridge to the next island not yet open, with what is left of its price; null when none.
    static nlohmann::ordered_json NextBridge(const PlayView& view);

    std::filesystem::path dir_;
    std::uint64_t seed_;
    std::ofstream timeline_;
    double time_ = 0.0;
    double nextLine_ = 0.0;
    int carried_ = 0;
    std::map<std::string, int> earned_;
    std::map<std::string, int> spent_;
    // Earned and spent by sink at each timeline line, for the recent stretch.
    struct Totals {
        double time = 0.0;
        int earned = 0;
        std::map<std::string, int> spent;
    };
    std::deque<Totals> history_;
    nlohmann::ordered_json nextBridge_;
    // Game seconds the bot spent on each of its goals.
    std::map<std::string, double> goals_;
    std::map<std::string, int> refusals_;
    int breakdowns_ = 0;
    std::vector<bool> broken_;
    nlohmann::ordered_json milestones_ = nlohmann::ordered_json::object();
    std::vector<std::string> problems_;
    std::map<std::string, bool> reported_;
    double lastProgress_ = 0.0;
    double offGroundFor_ = 0.0;
    bool started_ = false;
    int islands_ = 0;
};

}  // namespace stackfort
