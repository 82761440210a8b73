#include "app/simulate/SimulationSummary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stackfort {
namespace {

TEST(SimulationSummaryTest, PercentilesInterpolateBetweenSortedValues) {
    struct Case {
        std::vector<double> values;
        double q;
        double expected;
    };
    const Case cases[] = {
        {{5}, 0.5, 5},       {{3, 1, 2}, 0.5, 2}, {{4, 1, 3, 2}, 0.5, 2.5},
        {{10, 20}, 0.1, 11}, {{10, 20}, 0.9, 19}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.1, 2},
        {{7, 9, 8}, 0.0, 7}, {{7, 9, 8}, 1.0, 9},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SimulationSummary::Percentile(c.values, c.q), c.expected);
    }
    EXPECT_TRUE(std::isnan(SimulationSummary::Percentile({}, 0.5)));
}

SimulationSummary::Run MakeRun(const std::string& config, std::uint64_t seed,
                               nlohmann::ordered_json milestones,
                               nlohmann::ordered_json refused = nlohmann::ordered_json::object()) {
    SimulationSummary::Run run;
    run.remoteConfig = config;
    run.seed = seed;
    run.dir = "seed" + std::to_string(seed);
    run.record = {{"milestones", milestones}, {"refused", refused}};
    return run;
}

TEST(SimulationSummaryTest, MilestonesCountOnlyTheRunsThatReachedThemAndTheFirstUnreachedIslandIsNamed) {
    std::vector<SimulationSummary::Run> runs{
        MakeRun("a.json", 1, {{"firstTower", 10}, {"island1", 600}}),
        MakeRun("a.json", 2, {{"firstTower", 20}}, {{"Islands/Island 1/Bridge/Label", 3}}),
        MakeRun("a.json", 3, {{"firstTower", 30}, {"island1", 900}}),
        MakeRun("b.json", 1, {{"firstTower", 40}, {"island1", 100}, {"island2", 200}}),
    };
    runs[2].problems.push_back("no progress");
    const nlohmann::ordered_json summary = SimulationSummary::Summarize(runs, 3);
    ASSERT_EQ(summary.size(), 2u);
    const nlohmann::ordered_json& a = summary[0];
    EXPECT_EQ(a["remoteConfig"], "a.json");
    EXPECT_EQ(a["runs"], 3);
    EXPECT_EQ(a["milestones"]["firstTower"]["reached"], 3);
    EXPECT_EQ(a["milestones"]["firstTower"]["median"], 20.0);
    EXPECT_EQ(a["milestones"]["firstTower"]["p10"], 12.0);
    EXPECT_EQ(a["milestones"]["island1"]["reached"], 2);
    EXPECT_EQ(a["milestones"]["island1"]["median"], 750.0);
    ASSERT_EQ(a["failed"].size(), 1u);
    EXPECT_EQ(a["failed"][0]["seed"], 3);
    // Island 1 is the first one some run missed; the run that missed it was refused at its bridge.
    ASSERT_EQ(a["blockers"].size(), 1u);
    EXPECT_EQ(a["blockers"][0]["island"], 1);
    EXPECT_EQ(a["blockers"][0]["reachedBy"], 2);
    EXPECT_EQ(a["blockers"][0]["refusedMoney"]["Islands/Island 1/Bridge/Label"], 3);
    // Config b reached every island.
    EXPECT_TRUE(summary[1]["blockers"].empty());
    // The table names both configs and the blocker.
    const std::string table = SimulationSummary::Table({{"configs", summary}});
    EXPECT_NE(table.find("a.json"), std::string::npos) << table;
    EXPECT_NE(table.find("b.json"), std::string::npos) << table;
    EXPECT_NE(table.find("island 1 reached by 2 of 3 runs"), std::string::npos) << table;
    EXPECT_NE(table.find("FAILED seed 3"), std::string::npos) << table;
}

}  // namespace
}  // namespace stackfort
