/*
 * Reduces the records of many runs to figures for each remote config and prints them as text.
 * Summarize groups the runs and hands each group to SummarizeConfig, which gathers the milestone
 * times, puts them in order and asks Blocker about the first island that not every run reached.
 * Percentile supplies the figures for all of them. Table works from the JSON alone and expects the
 * groups under "configs", where the caller puts them, so a key renamed in one of the writers has
 * to be renamed there too.
 */
#include "app/simulate/SimulationSummary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

namespace stackfort {

namespace {

// A member by reference, or an empty one when it is missing (never a temporary to iterate).
const nlohmann::ordered_json& Member(const nlohmann::ordered_json& object, const char* key) {
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && found != object.end() ? *found : none;
}

// A share of the recent spending on repairs from which the repairs, more than the price, hold a
// run back.
constexpr double kRepairsBlock = 0.3;

// One decimal, for the report: 12.34 becomes 12.3.
double Rounded(double value) {
    return std::round(value * 10.0) / 10.0;
}

// Minutes and seconds without hours: 3725 seconds give 62:05. NaN or infinity becomes a dash,
// which is also how Table shows a percentile that is missing, and it is caught before the
// conversion to an integer.
std::string Clock(double seconds) {
    if (!std::isfinite(seconds)) {
        return "-";
    }
    std::ostringstream out;
    const int whole = static_cast<int>(std::lround(seconds));
    out << whole / 60 << ":" << std::setw(2) << std::setfill('0') << whole % 60;
    return out.str();
}

// The island a milestone belongs to: its own for an island's milestones, the island it is paid
// from for a bridge, and for the rest (first tower, upgrades, ...) the island the runs had last
// reached by its median time.
int MilestoneIsland(const std::string& name, double median, const std::map<int, double>& reachedAt) {
    // Reads the digits that start at `from` and ignores what follows them; nothing comes back when
    // there are none, and the name then falls through to the rule by time. Both prefixes are six
    // letters long, hence number(6).
    const auto number = [&](std::size_t from) {
        std::size_t end = from;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end])) != 0) {
            ++end;
        }
        return end > from ? std::optional<int>(std::stoi(name.substr(from, end - from))) : std::nullopt;
    };
    if (name.rfind("island", 0) == 0) {
        if (const auto island = number(6)) {
            return *island;
        }
    }
    if (name.rfind("bridge", 0) == 0) {
        if (const auto island = number(6)) {
            // Bridge 3 leads to island 3 and is paid for on island 2. The lower bound keeps a
            // bridge 0 on island 0.
            return std::max(0, *island - 1);
        }
    }
    // With island 1 reached at 300 seconds and island 2 at 900, a milestone with a median of 600
    // belongs to island 1, and one with 200 to island 0.
    int island = 0;
    for (const auto& [index, time] : reachedAt) {
        if (time <= median) {
            island = std::max(island, index);
        }
    }
    return island;
}

// Milestones in the order a player meets them: by island, then by median time.
std::vector<std::string> MilestoneOrder(const std::map<std::string, std::vector<double>>& times) {
    std::map<int, double> reachedAt;
    for (const auto& [name, values] : times) {
        // Stricter than MilestoneIsland: only a name that is "island" and digits to its end marks
        // the arrival. A name with more text after the number belongs to the island but does not
        // say when it was reached.
        if (name.rfind("island", 0) == 0 && name.size() > 6 &&
            name.find_first_not_of("0123456789", 6) == std::string::npos) {
            reachedAt[std::stoi(name.substr(6))] = SimulationSummary::Percentile(values, 0.5);
        }
    }
    // Tuples compare from left to right, so equal medians on one island are settled by name and
    // the order is the same each time. Every list in `times` holds at least one value, so no NaN
    // from Percentile gets into the sort.
    std::vector<std::tuple<int, double, std::string>> order;
    for (const auto& [name, values] : times) {
        const double median = SimulationSummary::Percentile(values, 0.5);
        order.emplace_back(MilestoneIsland(name, median, reachedAt), median, name);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> names;
    for (const auto& entry : order) {
        names.push_back(std::get<2>(entry));
    }
    return names;
}

// Rounded to one decimal, so tests on the result see the rounded figure: a median of 0.04 counts
// as 0.
double Median(const std::vector<double>& values) {
    return Rounded(SimulationSummary::Percentile(values, 0.5));
}

// What held up the runs that did not reach `island`: what was left of the bridge's price, what
// they earned a minute and where it went over their last stretch, where they were refused money
// and whether they got stuck; and the verdict, the one of these that weighs most.
nlohmann::ordered_json Blocker(const std::vector<const SimulationSummary::Run*>& behind, int island) {
    std::map<std::string, int> refusals;
    std::vector<double> left;
    std::vector<double> rates;
    std::map<std::string, std::vector<double>> shares;
    int stuck = 0;
    for (const SimulationSummary::Run* run : behind) {
        for (const auto& [path, count] : Member(run->record, "refused").items()) {
            refusals[path] += count.get<int>();
        }
        // Counts runs, not problems: a run with several adds one, whatever kind they are.
        stuck += run->problems.empty() ? 0 : 1;
        const nlohmann::ordered_json& next = Member(run->record, "nextBridge");
        if (next.contains("island") && next.contains("left")) {
            // A run that opened the bridge but did not cross it had nothing of it left to pay.
            const int nextIsland = next["island"].get<int>();
            // For island 3, a run whose next bridge is 3 with 400 left adds 400, and one whose
            // next bridge is 4 adds 0. A run still facing bridge 2 adds nothing, since its figure
            // is about another price.
            if (nextIsland == island) {
                left.push_back(next["left"].get<double>());
            } else if (nextIsland > island) {
                left.push_back(0.0);
            }
        }
        const nlohmann::ordered_json& recent = Member(run->record, "recent");
        if (recent.contains("earnedPerMinute")) {
            rates.push_back(recent["earnedPerMinute"].get<double>());
        }
        // Bills are turned into shares within each run first, so a run that spent a lot weighs no
        // more than one that spent little. A run with a total of zero gets zero shares instead of
        // a division by zero.
        double total = 0.0;
        for (const auto& [sink, bills] : Member(recent, "spent").items()) {
            total += bills.get<double>();
        }
        for (const auto& [sink, bills] : Member(recent, "spent").items()) {
            shares[sink].push_back(total > 0.0 ? bills.get<double>() / total : 0.0);
        }
    }
    nlohmann::ordered_json blocker;
    blocker["island"] = island;
    blocker["refusedMoney"] = refusals;
    blocker["stuck"] = stuck;
    // Null means that no run gave a figure, which is different from 0, nothing left to pay.
    blocker["bridgeLeft"] =
        left.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Median(left));
    blocker["earnedPerMinute"] =
        rates.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Median(rates));
    nlohmann::ordered_json spent = nlohmann::ordered_json::object();
    for (const auto& [sink, values] : shares) {
        // The median is taken for each sink over the runs that list it, so the shares need not add
        // up to 1.
        spent[sink] = std::round(SimulationSummary::Percentile(values, 0.5) * 100.0) / 100.0;
    }
    blocker["recentSpentShare"] = spent;
    const double repairs = spent.value("repairs", 0.0);
    std::ostringstream verdict;
    // The first case that holds wins, so the order is the ranking: failed runs, then repairs, the
    // price, refused money and time. The repairs share was already rounded to two decimals, so
    // 0.296 counts as 0.3 and reaches the limit.
    if (stuck > 0) {
        verdict << "stuck: " << stuck << " of them failed (see below)";
    } else if (repairs >= kRepairsBlock) {
        verdict << "repairs: " << std::lround(repairs * 100.0)
                << "% of their recent spending went to repairs";
    } else if (!left.empty() && Median(left) > 0.0) {
        verdict << "the price: " << std::lround(Median(left)) << " bills of bridge " << island << " left at "
                << (rates.empty() ? 0.0 : Median(rates)) << " bills a minute, "
                << std::lround(spent.value("towers", 0.0) * 100.0) << "% of it into towers";
    } else if (!refusals.empty()) {
        verdict << "refused money (below)";
    } else {
        verdict << "time: the bridge was open but the runs ended before crossing";
    }
    blocker["verdict"] = verdict.str();
    return blocker;
}

// `runs` holds the runs of one remote config. A run with problems is listed as failed, yet its
// milestones still count in the figures.
nlohmann::ordered_json SummarizeConfig(const std::vector<const SimulationSummary::Run*>& runs,
                                       int islandCount) {
    std::map<std::string, std::vector<double>> times;
    nlohmann::ordered_json failed = nlohmann::ordered_json::array();
    for (const SimulationSummary::Run* run : runs) {
        const nlohmann::ordered_json& milestones = Member(run->record, "milestones");
        for (const auto& [name, time] : milestones.items()) {
            // An entry that is not a number is left out of both the reached count and the
            // percentiles.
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
        // The percentiles cover just the runs that got there: if 3 of 8 reached a milestone, the
        // median is that of the 3, so it should be read together with "reached".
        milestones[name] = {{"reached", values.size()},
                            {"median", Rounded(SimulationSummary::Percentile(values, 0.5))},
                            {"p10", Rounded(SimulationSummary::Percentile(values, 0.1))},
                            {"p90", Rounded(SimulationSummary::Percentile(values, 0.9))}};
    }
    summary["milestones"] = milestones;
    // What kept runs from an island: the pay points they were refused at most, and where they
    // spent their money instead.
    nlohmann::ordered_json blockers = nlohmann::ordered_json::array();
    // Starts at 1 because island 0 is the ground before the first bridge. A count of 4 checks
    // islands 1 to 3; with 0 or 1 the list of blockers stays empty.
    for (int island = 1; island < islandCount; ++island) {
        const std::string name = "island" + std::to_string(island);
        const std::size_t reached = times.count(name) ? times[name].size() : 0;
        if (reached == runs.size()) {
            continue;
        }
        std::vector<const SimulationSummary::Run*> behind;
        for (const SimulationSummary::Run* run : runs) {
            if (!Member(run->record, "milestones").contains(name)) {
                behind.push_back(run);
            }
        }
        nlohmann::ordered_json blocker = Blocker(behind, island);
        blocker["reachedBy"] = reached;
        blockers.push_back(blocker);
        // The first island out of reach says enough; the later ones follow from it.
        break;
    }
    summary["blockers"] = blockers;
    return summary;
}

}  // namespace

// Takes the values by copy because it sorts them, which leaves the caller's list in its own order.
double SimulationSummary::Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    // A fractional position in the sorted list. For 10, 20, 40 and q 0.9 it is 0.9 * 2 = 1.8, so
    // the result lies 0.8 of the way from 20 to 40, which is 36.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1, or with a single value, `below` is already the last index; the limit keeps `above`
    // inside the list.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// The distinct configs are collected first, in a list and not a sorted set, to keep the order in
// which they appear. Runs without a remote config form a group of their own under the empty name.
// The groups hold pointers into `runs`, which stays unchanged during the call.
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

// A summary without "configs" gives an empty string, and missing counts print as 0.
std::string SimulationSummary::Table(const nlohmann::ordered_json& summary) {
    std::ostringstream out;
    for (const nlohmann::ordered_json& config : Member(summary, "configs")) {
        const std::string name = config.value("remoteConfig", "");
        out << "remote config: " << (name.empty() ? "(none)" : name) << ", " << config.value("runs", 0)
            << " runs, " << Member(config, "failed").size() << " failed\n";
        // The widths here and in the rows below have to match for the columns to line up. They are
        // minimums, so a milestone name longer than 22 characters pushes its row to the right.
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
            if (blocker.contains("verdict")) {
                out << "; blocked by " << blocker["verdict"].get<std::string>();
            }
            // Null when Blocker had no figure for the bridge; the line then goes straight on to
            // the refused money.
            if (blocker.contains("bridgeLeft") && blocker["bridgeLeft"].is_number()) {
                out << "\n    the others, median: " << blocker["bridgeLeft"].get<double>()
                    << " bills of bridge " << blocker.value("island", 0)
                    << " left; last stretch: " << blocker.value("earnedPerMinute", 0.0)
                    << " bills a minute earned, spent on";
                for (const auto& [sink, share] : Member(blocker, "recentSpentShare").items()) {
                    out << " " << sink << " " << std::lround(share.get<double>() * 100.0) << "%";
                }
            }
            const auto refused = Member(blocker, "refusedMoney");
            if (!refused.empty()) {
                out << "; refused money at:";
                for (const auto& [path, count] : refused.items()) {
                    out << " " << path << " (" << count.get<int>() << "x)";
                }
            }
            out << "\n";
        }
        // Failed runs close each config's section, one line per run with its problems separated by
        // semicolons.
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
