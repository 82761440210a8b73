/*
 * Runs the headless runner in-process on a sample scene and checks exit codes and the JSON dump,
 * then gives argument lists to the command-line parser. The fixture clears a temporary directory
 * for each test, and Sample builds options that send data and dump there; a test adjusts them,
 * calls Run and reads the dump back. The parser tests use no fixture directory: they bind a
 * RunOptions to a CLI app and check the returned code, the captured output or the filled options.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/runner/CommandLine.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/services/Log.h"
#include "samples/SampleComponents.h"

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        samples::SampleComponents::Register();
        dir = std::filesystem::temp_directory_path() /
              ("stackfort-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A dump left by an earlier run under the same name could otherwise be read as this run's
        // result.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        engine::Log::CloseFile();
        engine::Log::SetEcho(true);
        std::filesystem::remove_all(dir);
    }
    engine::RunOptions Sample(const std::string& dump, std::uint64_t seed) const {
        engine::RunOptions o;
        o.headless = true;
        // At 60 frames a second this is 10 s of play; the counts expected from the dump rest on
        // it.
        o.frames = 600;
        o.seed = seed;
        o.scene = "Scenes/Demo";
        o.assetsDir = STACKFORT_SOURCE_DIR "/tests/samples/data";
        o.dataDir = (dir / "data").string();
        o.dumpScene = (dir / dump).string();
        return o;
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessRunnerTest, SameSeedGivesTheSameDump) {
    ASSERT_EQ(engine::HeadlessRunner(Sample("a.json", 7)).Run(), 0);
    // Both runs share the data directory and differ only in the dump's name.
    ASSERT_EQ(engine::HeadlessRunner(Sample("b.json", 7)).Run(), 0);
    const std::string a = ReadText(dir / "a.json");
    // ReadText gives an empty string for a missing file, so two missing dumps would compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadText(dir / "b.json"));
    // The sample exercises a routine, a tween, a trigger and the frame's shape.
    const auto dump = nlohmann::json::parse(a);
    EXPECT_EQ(dump["frame"], 600);
    // A flag rather than a check inside the loop, so that a dump with no trigger counter at all
    // fails too.
    bool sawTrigger = false;
    for (const auto& object : dump["objects"]) {
        for (const auto& c : object["components"]) {
            if (c["type"] == "DemoTriggerCounter") {
                sawTrigger = c["fields"]["enters"].get<int>() > 0 && c["fields"]["exits"].get<int>() > 0;
            }
            if (c["type"] == "DemoLifecycleProbe") {
                EXPECT_EQ(c["fields"]["creates"], 1);
                EXPECT_EQ(c["fields"]["starts"], 1);
                EXPECT_EQ(c["fields"]["updates"], 600);
                EXPECT_EQ(c["fields"]["fixedUpdates"], 500);  // 10 s of 0.02 s steps
            }
            if (c["type"] == "DemoBlinker") {
                // 10 s / 0.5 s = 20 switches, and half of them turn it on.
                EXPECT_EQ(c["fields"]["blinks"], 10);  // on every second 0.5 s switch
            }
            if (c["type"] == "DemoPatrol") {
                EXPECT_GT(c["fields"]["waypointsReached"].get<int>(), 2);
            }
        }
    }
    EXPECT_TRUE(sawTrigger);
}

TEST_F(HeadlessRunnerTest, InputScriptErrorsStopTheRunWithExitCode2) {
    // SetUp leaves the directory absent, and an ofstream does not create it. The temporary stream
    // below closes at the end of its statement, so the script is complete before Run reads it.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.jsonl") << "{\"t\": 1, \"press\": 5}\n";
    auto options = Sample("x.json", 1);
    options.inputScript = (dir / "bad.jsonl").string();
    EXPECT_EQ(engine::HeadlessRunner(options).Run(), 2);
}

TEST_F(HeadlessRunnerTest, NeedsAnEnd) {
    auto options = Sample("x.json", 1);
    // With neither frames nor seconds set the run has no end and is refused. Half a second is then
    // enough: 0.5 * 60 = frame 30.
    options.frames.reset();
    EXPECT_EQ(engine::HeadlessRunner(options).Run(), 2);
    options.seconds = 0.5;
    EXPECT_EQ(engine::HeadlessRunner(options).Run(), 0);
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "x.json"))["frame"], 30);
}

struct CommandCase {
    std::vector<std::string> args;
    // Empty when parsing succeeds and the program may go on; 0 when it should stop without an
    // error, as after --help.
    std::optional<int> exitCode;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, BadValuesExitWith2) {
    CLI::App app{"test", "stackfort"};
    engine::RunOptions options;
    engine::CommandLine::AddRunOptions(app, options);
    // The first entry is the program's name. The others point into the parameter's strings, which
    // outlive the parse.
    std::vector<const char*> argv{"stackfort"};
    for (const auto& a : GetParam().args) {
        argv.push_back(a.c_str());
    }
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto code = engine::CommandLine::Parse(app, static_cast<int>(argv.size()), argv.data());
    // Both captures end before the first check, so that a failure message is not swallowed by
    // them.
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, GetParam().exitCode) << err;
    if (code == 2) {
        // One line that names the program and then the problem.
        EXPECT_EQ(err.rfind("stackfort: ", 0), 0u) << err;
        // The first line break is also the last character, so the message is exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}

// With the size written as width x height, "0x100" is a width of zero, not a hexadecimal number.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineTest,
    ::testing::Values(CommandCase{{"--headless", "--frames", "10"}, std::nullopt},
                      CommandCase{{"--screen", "720x1280"}, std::nullopt}, CommandCase{{"--help"}, 0},
                      CommandCase{{"--frames", "zero"}, 2}, CommandCase{{"--frames", "0"}, 2},
                      CommandCase{{"--frame-time", "-1"}, 2}, CommandCase{{"--screen", "1080"}, 2},
                      CommandCase{{"--screen", "0x100"}, 2}, CommandCase{{"--screen", "99999999x1"}, 2},
                      CommandCase{{"--seed", "-3"}, 2}, CommandCase{{"--input-script", "/no/such/file"}, 2},
                      CommandCase{{"--bogus"}, 2}));

TEST(CommandLine, ScreenSizeIsParsed) {
    CLI::App app{"test", "stackfort"};
    engine::RunOptions options;
    engine::CommandLine::AddRunOptions(app, options);
    const char* argv[] = {"stackfort", "--screen", "720x1280"};
    // The result is an optional, so this asks for no exit code at all; even a 0 would fail.
    ASSERT_FALSE(engine::CommandLine::Parse(app, 3, argv));
    EXPECT_EQ(options.screenWidth, 720);
    EXPECT_EQ(options.screenHeight, 1280);
}

}  // namespace
