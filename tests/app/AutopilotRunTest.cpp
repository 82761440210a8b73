#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;

// The first island's design data of a fresh install: its first slot's price, its generator's
// seconds per bill and the room of its pile.
struct FirstIsland {
    int firstPrice = 0;
    double secondsPerBill = 0.0;
    int pileRoom = 0;
};

std::string RunCommand(const std::string& command) {
    const auto result = engine::CommandRunner::Run(command + " 2>&1");
    EXPECT_EQ(result.status, 0) << command << "\n" << result.text;
    return result.text;
}

nlohmann::json ReadJson(const fs::path& file) {
    return nlohmann::json::parse(engine::TextFile::Read(file));
}

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(engine::TextFile::Read(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(nlohmann::json::parse(line));
        }
    }
    return lines;
}

FirstIsland ReadFirstIsland(const fs::path& dir) {
    const std::string exe = STACKFORT_EXECUTABLE;
    RunCommand(exe + " --headless --frames 1 --data-dir " + (dir / "fresh").string());
    const nlohmann::json record =
        nlohmann::json::parse(RunCommand(exe + " save dump " + (dir / "fresh" / "savedGame.bin").string()));
    return {record["turretCosts0"][0].get<int>(), record["moneySpawnRate"][0].get<double>(),
            record["maxMoneyStack"][0].get<int>()};
}

// One autopilot run played headless for `seconds` of game time; its record folder.
fs::path PlayAlone(const fs::path& dir, std::uint64_t seed, int seconds) {
    const std::string exe = STACKFORT_EXECUTABLE;
    RunCommand(exe + " --headless --autopilot --autopilot-record " + dir.string() + " --data-dir " +
               dir.string() + " --seed " + std::to_string(seed) + " --seconds " + std::to_string(seconds));
    return dir;
}

// Width and height from a PNG's header, or (0, 0) when the file is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR") {
        return {0, 0};
    }
    const auto word = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    return {word(16), word(20)};
}

// Money goes to a tower on a path no tower reaches before any tower's second level, and by the
// end of a short run no path of the first island is left unguarded.
void ExpectEveryPathGuardedFirst(const std::vector<nlohmann::json>& timeline) {
    for (const nlohmann::json& line : timeline) {
        const auto levels = line.at("towers").at(0).get<std::vector<int>>();
        if (!levels.empty() && *std::max_element(levels.begin(), levels.end()) >= 2) {
            EXPECT_EQ(line.value("unguardedPaths", -1), 0) << line.dump();
        }
    }
    ASSERT_FALSE(timeline.empty());
    EXPECT_EQ(timeline.back().value("unguardedPaths", -1), 0) << timeline.back().dump();
}

int Total(const nlohmann::json& bills) {
    int total = 0;
    for (const auto& [name, count] : bills.items()) {
        total += count.get<int>();
    }
    return total;
}

// The run's record sums up its last stretch from the timeline: bills earned a minute and spent by
// sink between its first and last lines (a short run is all last stretch).
void ExpectRecentMatchesTheTimeline(const std::vector<nlohmann::json>& timeline, const nlohmann::json& run) {
    ASSERT_GE(timeline.size(), 2u);
    ASSERT_TRUE(run.contains("recent")) << run.dump();
    const nlohmann::json& recent = run.at("recent");
    const nlohmann::json& first = timeline.front();
    const nlohmann::json& last = timeline.back();
    const int minutes = last.at("minute").get<int>() - first.at("minute").get<int>();
    EXPECT_EQ(recent.at("minutes").get<int>(), minutes);
    // The first line comes once play starts, within the first minute, so the stretch is a little
    // shorter than its whole minutes.
    ASSERT_GE(minutes, 2);
    const double earned = Total(last.at("earned")) - Total(first.at("earned"));
    const double rate = recent.at("earnedPerMinute").get<double>();
    EXPECT_GE(rate, earned / minutes - 0.05);
    EXPECT_LE(rate, earned / (minutes - 1) + 0.05);
    for (const auto& [sink, bills] : last.at("spent").items()) {
        EXPECT_EQ(recent.at("spent").at(sink).get<int>(),
                  bills.get<int>() - first.at("spent").at(sink).get<int>())
            << sink;
    }
}

TEST(AutopilotRunTest, AShortSimulationMeetsTheFirstMilestonesTheDesignDataAllows) {
    engine::TempDirectory temp;
    const FirstIsland island = ReadFirstIsland(temp.Path());
    ASSERT_GT(island.firstPrice, 0);
    const fs::path out = temp.Path() / "sim";
    const std::string exe = STACKFORT_EXECUTABLE;
    const std::string table =
        RunCommand(exe + " simulate --hours 0.05 --runs 2 --jobs 2 --out " + out.string());
    EXPECT_NE(table.find("firstTower"), std::string::npos) << table;

    const nlohmann::json summary = nlohmann::json::parse(engine::TextFile::Read(out / "summary.json"));
    ASSERT_EQ(summary["configs"].size(), 1u);
    const nlohmann::json& config = summary["configs"][0];
    EXPECT_TRUE(config["failed"].empty()) << config["failed"].dump(2);
    const nlohmann::json& firstTower = config["milestones"]["firstTower"];
    EXPECT_EQ(firstTower["reached"], 2);
    // Built from the first pile, before the generator could have grown the price a second time.
    EXPECT_LT(firstTower["p90"].get<double>(), 2.0 * island.firstPrice * island.secondsPerBill);
    EXPECT_EQ(config["milestones"]["firstKill"]["reached"], 2);

    for (const nlohmann::json& run : summary["runDirs"]) {
        const std::string dir = run.at("dir").get_ref<const std::string&>();
        const std::vector<nlohmann::json> timeline = ReadLines(fs::path(dir) / "timeline.jsonl");
        // A line a game minute, from minute 0 to the last.
        ASSERT_GE(timeline.size(), 3u) << dir;
        for (std::size_t i = 0; i < timeline.size(); ++i) {
            const nlohmann::json& line = timeline[i];
            EXPECT_EQ(line["minute"], static_cast<int>(i));
            // No more from the generator than its pile held and it could grow since.
            const double grown =
                island.pileRoom + 60.0 * static_cast<double>(i) / island.secondsPerBill + 1.0;
            EXPECT_LE(line["earned"]["generator"].get<double>(), grown) << line.dump();
            int earned = 0;
            int spent = 0;
            for (const auto& [source, bills] : line["earned"].items()) {
                earned += bills.get<int>();
            }
            for (const auto& [sink, bills] : line["spent"].items()) {
                spent += bills.get<int>();
            }
            // Every bill carried came from somewhere: what is carried is what came in and did not go out.
            EXPECT_EQ(line["carried"].get<int>(), earned - spent) << line.dump();
            EXPECT_LE(line["carried"], line["capacity"]);
        }
        ExpectEveryPathGuardedFirst(timeline);
        ExpectRecentMatchesTheTimeline(timeline, ReadJson(fs::path(dir) / "run.json"));
    }
}

TEST(AutopilotRunTest, TheSameSeedReplaysTheTimelineAndAnotherSeedDiffers) {
    engine::TempDirectory temp;
    const fs::path first = PlayAlone(temp.Path() / "a", 5, 180);
    const fs::path again = PlayAlone(temp.Path() / "b", 5, 180);
    const fs::path other = PlayAlone(temp.Path() / "c", 6, 180);
    const std::string timeline = engine::TextFile::Read(first / "timeline.jsonl");
    EXPECT_FALSE(timeline.empty());
    EXPECT_EQ(timeline, engine::TextFile::Read(again / "timeline.jsonl"));
    EXPECT_NE(timeline, engine::TextFile::Read(other / "timeline.jsonl"));
}

TEST(AutopilotRunTest, ThePlotsAreImagesOfTheirSize) {
    engine::TempDirectory temp;
    const fs::path out = temp.Path() / "sim";
    const std::string exe = STACKFORT_EXECUTABLE;
    // Two remote configs, so that the rules are drawn side by side too.
    const fs::path gated = temp.Path() / "gated.json";
    const fs::path open = temp.Path() / "open.json";
    engine::TextFile::Write(gated, R"({"islandUnlockDependencyActive": "true"})");
    engine::TextFile::Write(open, R"({"islandUnlockDependencyActive": "false"})");
    RunCommand(exe + " simulate --hours 0.02 --runs 1 --jobs 2 --remote-config " + gated.string() +
               " --remote-config " + open.string() + " --out " + out.string());
    RunCommand(std::string(STACKFORT_SYSTEM_PYTHON) + " " + STACKFORT_SOURCE_DIR +
               "/tools/plot-simulation.py " + out.string());
    for (const char* name : {"money.png", "milestones.png", "rules.png"}) {
        const auto [width, height] = PngSize(out / name);
        EXPECT_EQ(width, 1200u) << name;
        EXPECT_EQ(height, 700u) << name;
    }
}

}  // namespace
}  // namespace stackfort
