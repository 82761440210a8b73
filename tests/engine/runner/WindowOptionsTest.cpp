/*
 * Runs argument lists through the command-line parser and checks the options and the exit code
 * that come out. An empty exit code means that the run may go on, and 2 means that the arguments
 * were refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runner/CommandLine.h"

namespace engine {
namespace {

struct Parsed {
    std::optional<int> exitCode;
    RunOptions options;
};

// Builds an argument vector as main would receive it, with the program's name in front because
// parsers skip the first entry.
Parsed Parse(std::vector<std::string> args) {
    CLI::App app{"test", "stackfort"};
    Parsed parsed;
    CommandLine::AddRunOptions(app, parsed.options);
    args.insert(args.begin(), "stackfort");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        // These pointers refer into args, so args must not change between this loop and the parse.
        argv.push_back(a.c_str());
    }
    parsed.exitCode = CommandLine::Parse(app, static_cast<int>(argv.size()), argv.data());
    return parsed;
}

TEST(WindowOptionsTest, ScreenshotOptionsAreRead) {
    const Parsed p = Parse({"--screenshot", "out.png", "--at-seconds", "2.5", "--frame-time", "0.02"});
    ASSERT_FALSE(p.exitCode);
    EXPECT_EQ(p.options.screenshot, "out.png");
    EXPECT_EQ(p.options.atSeconds, 2.5);
    EXPECT_TRUE(p.options.frameTimeGiven);
    EXPECT_DOUBLE_EQ(p.options.frameTime, 0.02);
    EXPECT_FALSE(p.options.screenSizeGiven);
    // The Given flags tell an explicit value from a default, which the value alone cannot.
    EXPECT_TRUE(Parse({"--bench-render", "--screen", "540x960"}).options.screenSizeGiven);
    EXPECT_FALSE(Parse({"--bench-render"}).options.frameTimeGiven);
}

TEST(WindowOptionsTest, ContradictionsAreRefusedWithExitCode2) {
    // Refused are pictures and benchmarks without a window, a moment without a picture, two
    // moments at once, frame 0 and a negative time.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--frames", "5", "--screenshot", "a.png"},
             {"--headless", "--frames", "5", "--bench-render"},
             {"--at-seconds", "1"},
             {"--at-frame", "3"},
             {"--screenshot", "a.png", "--at-frame", "3", "--at-seconds", "1"},
             {"--screenshot", "a.png", "--at-frame", "0"},
             {"--screenshot", "a.png", "--at-seconds", "-1"}}) {
        EXPECT_EQ(Parse(args).exitCode, 2) << args.front() << " ... " << args.back();
    }
}

}  // namespace
}  // namespace engine
