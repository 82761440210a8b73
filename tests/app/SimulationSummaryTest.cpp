/*
 * Checks the figures drawn from a set of simulated runs: percentiles, milestones grouped by remote
 * config, their order, and the verdict on what held runs back. MakeRun builds a run by hand with
 * the parts of the record that matter; Summarize turns the runs into JSON with one entry per
 * config, and Table turns that JSON into text. The tests therefore check most findings in the JSON
 * first and then look for the same ones in the table.
 */
#include "app/simulate/SimulationSummary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stackfort {
namespace {

// The expected values follow from a position of q * (n - 1) in the sorted list. For {4, 1, 3, 2}
// at 0.5 that is 1.5, halfway between 2 and 3, giving 2.5; for {10, 20} at 0.1 it is a tenth of
// the way, giving 11.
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
    // With no values there is no percentile, and the answer is NaN, not 0, which could pass for a
    // real time.
    EXPECT_TRUE(std::isnan(SimulationSummary::Percentile({}, 0.5)));
}

// `milestones` maps a name to the time it was reached, and a milestone the run did not reach is
// simply left out. `refused` is an empty object unless given.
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
    // A problem puts the run on the failed list but does not remove it from the figures: its
    // firstTower of 30 still counts below.
    runs[2].problems.push_back("no progress");
    const nlohmann::ordered_json summary = SimulationSummary::Summarize(runs, 3);
    ASSERT_EQ(summary.size(), 2u);
    const nlohmann::ordered_json& a = summary[0];
    EXPECT_EQ(a["remoteConfig"], "a.json");
    EXPECT_EQ(a["runs"], 3);
    EXPECT_EQ(a["milestones"]["firstTower"]["reached"], 3);
    EXPECT_EQ(a["milestones"]["firstTower"]["median"], 20.0);
    // The times 10, 20 and 30 at 0.1 give position 0.2, so 10 + 0.2 * 10 = 12.
    EXPECT_EQ(a["milestones"]["firstTower"]["p10"], 12.0);
    EXPECT_EQ(a["milestones"]["island1"]["reached"], 2);
    // Only 600 and 900 enter the median. The second run lacks island1 and is left out, not counted
    // as zero.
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

TEST(SimulationSummaryTest, MilestonesAreOrderedByIslandThenByMedianTime) {
    // The first tower's level-up comes after island 1 is reached, so it sits with island 1; island
    // 0's towers reach their top level late, but they belong to island 0; a bridge is paid from
    // the island before it.
    std::vector<SimulationSummary::Run> runs{MakeRun("", 1,
                                                     {{"firstTower", 10},
                                                      {"island0TowersMax", 3000},
                                                      {"bridge1", 500},
                                                      {"island1", 520},
                                                      {"upgrade1Level1", 200},
                                                      {"upgrade2Level1", 900},
                                                      {"island1FirstTower", 530},
                                                      {"bridge2", 2000},
                                                      {"island2", 2050},
                                                      {"upgrade0Level1", 2500}})};
    const nlohmann::ordered_json summary = SimulationSummary::Summarize(runs, 3);
    std::vector<std::string> order;
    // The order under test is that of the JSON keys themselves, which ordered_json keeps as
    // Summarize inserted them.
    for (const auto& [name, figures] : summary[0]["milestones"].items()) {
        order.push_back(name);
    }
    // bridge1 at 500 goes with island 0 and bridge2 at 2000 with island 1. The upgrades fall by
    // time, whatever number is in their name: 200 is before island1 at 520, 900 lies between that
    // and island2 at 2050, and 2500 comes after it. island0TowersMax stays with island 0 despite
    // its 3000.
    const std::vector<std::string> expected{
        "firstTower",        "upgrade1Level1", "bridge1", "island0TowersMax", "island1",
        "island1FirstTower", "upgrade2Level1", "bridge2", "island2",          "upgrade0Level1"};
    EXPECT_EQ(order, expected);
}

TEST(SimulationSummaryTest, TheBlockerSaysWhatHeldBackTheRunsThatMissedTheIsland) {
    // The three amounts add up to 100 in every case below, so each one reads directly as its
    // percentage of the spending.
    const auto recent = [](double rate, int towers, int repairs, int bridges) {
        return nlohmann::ordered_json{
            {"minutes", 30},
            {"earnedPerMinute", rate},
            {"spent", {{"bridges", bridges}, {"repairs", repairs}, {"towers", towers}}}};
    };
    struct Case {
        const char* what;
        nlohmann::ordered_json nextBridge;
        nlohmann::ordered_json recent;
        bool stuck;
        std::string verdict;
    };
    // The first and third cases have the same figures and differ only in the failure, so being
    // stuck outranks the price. In the second, repairs at 50 outweigh towers at 40. In the last,
    // the next bridge is already number 3 though island 2 was missed: bridge 2 was paid, and only
    // time was lacking.
    const Case cases[] = {
        {"saving for a dear bridge",
         {{"island", 2}, {"left", 300}},
         recent(100, 80, 10, 10),
         false,
         "the price: 300 bills of bridge 2 left at 100 bills a minute, 80% of it into towers"},
        {"repairing",
         {{"island", 2}, {"left", 300}},
         recent(100, 40, 50, 10),
         false,
         "repairs: 50% of their recent spending went to repairs"},
        {"stuck",
         {{"island", 2}, {"left", 300}},
         recent(100, 80, 10, 10),
         true,
         "stuck: 1 of them failed (see below)"},
        {"paid but not crossed",
         {{"island", 3}, {"left", 500}},
         recent(100, 80, 10, 10),
         false,
         "time: the bridge was open but the runs ended before crossing"},
    };
    for (const Case& c : cases) {
        // One run reaches island 2 and one does not, so island 2 is the blocker and is reached by
        // 1 of 2.
        SimulationSummary::Run reached = MakeRun("", 1, {{"island1", 100}, {"island2", 900}});
        SimulationSummary::Run behind = MakeRun("", 2, {{"island1", 100}});
        // Only the run that fell behind gets these figures, so the verdict has to come from the
        // runs that missed the island.
        behind.record["nextBridge"] = c.nextBridge;
        behind.record["recent"] = c.recent;
        if (c.stuck) {
            behind.problems.push_back("no progress");
        }
        const nlohmann::ordered_json summary = SimulationSummary::Summarize({reached, behind}, 3);
        ASSERT_EQ(summary[0]["blockers"].size(), 1u) << c.what;
        const nlohmann::ordered_json& blocker = summary[0]["blockers"][0];
        EXPECT_EQ(blocker["island"], 2) << c.what;
        EXPECT_EQ(blocker["reachedBy"], 1) << c.what;
        EXPECT_EQ(blocker["verdict"], c.verdict) << c.what;
        const std::string table = SimulationSummary::Table({{"configs", summary}});
        EXPECT_NE(table.find("island 2 reached by 1 of 2 runs; blocked by " + c.verdict), std::string::npos)
            << table;
        // What is left to pay on bridge 2 must appear in the table even when the verdict is
        // repairs or stuck and does not mention it. The last case is excluded because its next
        // bridge is 3.
        if (c.nextBridge["island"] == 2) {
            EXPECT_NE(table.find("300 bills of bridge 2 left"), std::string::npos) << table;
        }
    }
}

}  // namespace
}  // namespace stackfort
