#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace stackfort {

// The report across the runs of `stackfort simulate`: for each milestone, how many runs reached
// it and the median, 10th and 90th percentile of its game time; the runs that failed and why;
// and for every island that some run did not reach, what held those runs up.
class SimulationSummary {
public:
    struct Run {
        std::string remoteConfig;
        std::uint64_t seed = 0;
        std::string dir;
        // run.json as the run wrote it (milestones, problems, ...), plus what the simulation
        // found itself (exit code, error lines of the log).
        nlohmann::ordered_json record;
        std::vector<std::string> problems;
    };

    // The q-quantile (0..1) of the values by linear interpolation; NaN for none.
    static double Percentile(std::vector<double> values, double q);
    // Per remote config, in the order first given.
    static nlohmann::ordered_json Summarize(const std::vector<Run>& runs, int islandCount);
    // A short table for the terminal.
    static std::string Table(const nlohmann::ordered_json& summary);
};

}  // namespace stackfort
