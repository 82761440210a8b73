#include "app/simulate/SimulationSummary.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

namespace stackfort {

namespace {

// A member by reference, or an empty one when it is missing (never a temporary to iterate).
const nlohmann::ordered_json& Member(const nlohmann::ordered_json& object, const char* key) {
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && found != object.end() ? *found : none;
}

double Rounded(double value) {
    return std::round(value * 10.0) / 10.0;
}

std::string Clock(double seconds) {
    if (!std::isfinite(seconds)) {
        return "-";
    }
    std::ostringstream out;
    const int whole = static_cast<int>(std::lround(seconds));
    out << whole / 60 << ":" << std::setw(2) << std::setfill('0') << whole % 60;
    return out.str();
}

// Milestones in the order a run meets them: by their median time.
std::vector<std::string> MilestoneOrder(const std::map<std::string, std::vector<double>>& times) {
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, values] : times) {
        order.emplace_back(SimulationSummary::Percentile(values, 0.5), name);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> names;
    for (const auto& entry : order) {
        names.push_back(entry.second);
    }
    return names;
}

nlohmann::ordered_json SummarizeConfig(const std::vector<const SimulationSummary::Run*>& runs,
                                       int islandCount) {
    std::map<std::string, std::vector<double>> times;
    nlohmann::ordered_json failed = nlohmann::ordered_json::array();
    for (const SimulationSummary::Run* run : runs) {
        const nlohmann::ordered_json& milestones = Member(run->record, "milestones");
        for (const auto& [name, time] : milestones.items()) {
            if (time.is_number()) {
                times[name].push_back(time.get<double>());
            }
        }
        if (!run->problems.empty()) {
            failed.push_back({{"seed", run->seed}, {"dir", run->dir}, {"problems", run->problems}});
        }
    }
    nlohmann::ordered_json summary;
    summary["runs"] = runs.size();
    summary["failed"] = failed;
    nlohmann::ordered_json milestones = nlohmann::ordered_json::object();
    for (const std::string& name : MilestoneOrder(times)) {
        const std::vector<double>& values = times[name];
        milestones[name] = {{"reached", values.size()},
                            {"median", Rounded(SimulationSummary::Percentile(values, 0.5))},
                            {"p10", Rounded(SimulationSummary::Percentile(values, 0.1))},
                            {"p90", Rounded(SimulationSummary::Percentile(values, 0.9))}};
    }
    summary["milestones"] = milestones;
    // What kept runs from an island: the pay points they were refused at most, and where they
    // spent their money instead.
    nlohmann::ordered_json blockers = nlohmann::ordered_json::array();
    for (int island = 1; island < islandCount; ++island) {
        const std::string name = "island" + std::to_string(island);
        const std::size_t reached = times.count(name) ? times[name].size() : 0;
        if (reached == runs.size()) {
            continue;
        }
        std::map<std::string, int> refusals;
        for (const SimulationSummary::Run* run : runs) {
            if (!Member(run->record, "milestones").contains(name)) {
                for (const auto& [path, count] : Member(run->record, "refused").items()) {
                    refusals[path] += count.get<int>();
                }
            }
        }
        nlohmann::ordered_json blocker;
        blocker["island"] = island;
        blocker["reachedBy"] = reached;
        blocker["refusedMoney"] = refusals;
        blockers.push_back(blocker);
        // The first island out of reach says enough; the later ones follow from it.
        break;
    }
    summary["blockers"] = blockers;
    return summary;
}

}  // namespace

double SimulationSummary::Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

nlohmann::ordered_json SimulationSummary::Summarize(const std::vector<Run>& runs, int islandCount) {
    std::vector<std::string> configs;
    for (const Run& run : runs) {
        if (std::find(configs.begin(), configs.end(), run.remoteConfig) == configs.end()) {
            configs.push_back(run.remoteConfig);
        }
    }
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    for (const std::string& config : configs) {
        std::vector<const Run*> mine;
        for (const Run& run : runs) {
            if (run.remoteConfig == config) {
                mine.push_back(&run);
            }
        }
        nlohmann::ordered_json summary = SummarizeConfig(mine, islandCount);
        summary["remoteConfig"] = config;
        result.push_back(summary);
    }
    return result;
}

std::string SimulationSummary::Table(const nlohmann::ordered_json& summary) {
    std::ostringstream out;
    for (const nlohmann::ordered_json& config : Member(summary, "configs")) {
        const std::string name = config.value("remoteConfig", "");
        out << "remote config: " << (name.empty() ? "(none)" : name) << ", " << config.value("runs", 0)
            << " runs, " << Member(config, "failed").size() << " failed\n";
        out << "  " << std::left << std::setw(22) << "milestone" << std::right << std::setw(8) << "reached"
            << std::setw(9) << "p10" << std::setw(9) << "median" << std::setw(9) << "p90"
            << "\n";
        for (const auto& [milestone, figures] : Member(config, "milestones").items()) {
            out << "  " << std::left << std::setw(22) << milestone << std::right << std::setw(8)
                << figures.value("reached", 0) << std::setw(9) << Clock(figures.value("p10", NAN))
                << std::setw(9) << Clock(figures.value("median", NAN)) << std::setw(9)
                << Clock(figures.value("p90", NAN)) << "\n";
        }
        for (const nlohmann::ordered_json& blocker : Member(config, "blockers")) {
            out << "  island " << blocker.value("island", 0) << " reached by "
                << blocker.value("reachedBy", 0) << " of " << config.value("runs", 0) << " runs";
            const auto refused = Member(blocker, "refusedMoney");
            if (!refused.empty()) {
                out << "; refused money at:";
                for (const auto& [path, count] : refused.items()) {
                    out << " " << path << " (" << count.get<int>() << "x)";
                }
            }
            out << "\n";
        }
        for (const nlohmann::ordered_json& run : Member(config, "failed")) {
            out << "  FAILED seed " << run.value("seed", std::uint64_t{0}) << ":";
            for (const auto& problem : Member(run, "problems")) {
                out << " " << problem.get<std::string>() << ";";
            }
            out << "\n";
        }
    }
    return out.str();
}

}  // namespace stackfort
