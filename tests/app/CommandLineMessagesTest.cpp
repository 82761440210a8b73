/*
 * Starts the built game through a shell, as a separate process, and checks its standard error,
 * standard output, exit code and log file. RunGame works inside a temporary folder, so relative
 * paths in the arguments land there, and strips the information lines before a test compares the
 * errors. A table of bad inputs drives one parameterised test; the single tests after it cover the
 * usage text, the version, remote settings and the log.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "engine/services/Version.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

struct Outcome {
    int exitCode = -1;
    // Standard error, without the run's information lines.
    std::string errors;
    std::string out;
};

// The game as a player starts it, from a shell.
Outcome RunGame(const std::string& args, const std::filesystem::path& folder) {
    // The shell opens this file after the cd, so folder has to be an absolute path. args goes in
    // unquoted, which lets the shell split it into separate arguments.
    const std::string errFile = (folder / "stderr.txt").string();
    const auto run =
        engine::CommandRunner::Run("cd '" + folder.string() + "' && " + std::string(STACKFORT_EXECUTABLE) +
                                   " " + args + " 2>'" + errFile + "'");
    Outcome outcome;
    // run.status is a wait status, so the code has to be unpacked; an end by signal becomes -1,
    // which matches neither the 0 nor the 2 the tests expect.
    outcome.exitCode = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    outcome.out = run.text;
    // Each line is judged at its newline, so text after the last newline is not copied. rfind from
    // position 0 matches only a prefix: "[info] ready" is dropped, "[warning] ready" is kept.
    for (std::string line; const char c : engine::TextFile::Read(errFile)) {
        line += c;
        if (c == '\n') {
            if (line.rfind("[info] ", 0) != 0) {
                outcome.errors += line;
            }
            line.clear();
        }
    }
    return outcome;
}

struct BadInput {
    const char* args;
    // The one line the game answers with; {dir} stands for the folder it runs in.
    const char* line;
};

class CommandLineMessagesTest : public ::testing::TestWithParam<BadInput> {
protected:
    engine::TempDirectory temp;
};

// Every bad input: exactly one line on standard error, naming the option and the problem, and
// exit code 2, whether the parser or the run finds it.
TEST_P(CommandLineMessagesTest, OneLineNamingTheOptionAndExitCode2) {
    // The table relies on this setup: data is a folder where a file is wanted, a-file is a file
    // where a folder is wanted, and missing.json is never created.
    std::filesystem::create_directories(temp.Path() / "data");
    engine::TextFile::Write(temp.Path() / "a-file", "");
    const Outcome outcome = RunGame(GetParam().args, temp.Path());
    EXPECT_EQ(outcome.exitCode, 2) << GetParam().args;
    std::string line = GetParam().line;
    // 5 is the length of {dir}; only its first occurrence is replaced.
    if (const auto at = line.find("{dir}"); at != std::string::npos) {
        line.replace(at, 5, temp.Path().string());
    }
    // The whole text is compared, so a second line, even a warning, fails the case.
    EXPECT_EQ(outcome.errors, line + "\n") << GetParam().args;
}

// Rows with --frames 1 ask for a single frame, so an input accepted by mistake should end soon and
// fail on the exit code.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CommandLineMessagesTest,
    ::testing::Values(
        BadInput{"--headless --frames abc",
                 "stackfort: --frames: expected a whole number from 1 to 1099511627776, got 'abc'"},
        BadInput{"--headless --frames 2.5",
                 "stackfort: --frames: expected a whole number from 1 to 1099511627776, got '2.5'"},
        BadInput{"--headless --seconds nan",
                 "stackfort: --seconds: expected a number of seconds from 1e-06 to 1e+07, got 'nan'"},
        BadInput{"--headless --frame-time 0",
                 "stackfort: --frame-time: expected a number of seconds from 0.0001 to 1, got '0'"},
        // One above 2^64 - 1: refused, not clamped onto the largest seed.
        BadInput{"--headless --frames 1 --seed 18446744073709551616",
                 "stackfort: --seed: expected a whole number from 0 to 18446744073709551615, got "
                 "'18446744073709551616'"},
        BadInput{"--headless --frames 1 --seed -1",
                 "stackfort: --seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        BadInput{"--headless --frames 1 --screen 1080",
                 "stackfort: --screen: expected WIDTHxHEIGHT in pixels, such as 1080x1920, got '1080'"},
        BadInput{"--headless --frames 1 --remote-config missing.json",
                 "stackfort: --remote-config: no such file: missing.json"},
        BadInput{"--headless --frames 1 --input-script data",
                 "stackfort: --input-script: data is a folder, not a file"},
        BadInput{"--headless --frames 1 --assets a-file", "stackfort: --assets: a-file is not a folder"},
        BadInput{"--headless --frames 1 --data-dir a-file/data",
                 "stackfort: --data-dir: cannot create data folder {dir}/a-file/data: Not a directory"},
        BadInput{"--headless --frames 1 --data-dir data --scene Scenes/Nowhere",
                 "stackfort: --scene: no resource 'Scenes/Nowhere' (looked for " STACKFORT_SOURCE_DIR
                 "/assets/Scenes/Nowhere.json)"},
        BadInput{"--headless --frames 1 --bogus",
                 "stackfort: unknown option --bogus (--help lists the options)"},
        BadInput{"--headless --frames 1 extra",
                 "stackfort: unexpected argument extra (--help lists the options)"}));

TEST(CommandLineMessages, SaveAloneShowsItsOwnUsage) {
    engine::TempDirectory temp;
    const Outcome outcome = RunGame("save", temp.Path());
    EXPECT_EQ(outcome.exitCode, 2);
    // A match at 0 means the output begins with this sentence; the usage lines may follow.
    EXPECT_EQ(outcome.errors.rfind("stackfort save needs one of the subcommands below.\n", 0), 0u)
        << outcome.errors;
    for (const char* sub : {"dump", "load", "check", "migrate"}) {
        // The newline and two spaces tie the name to the start of a usage line, so "load" inside a
        // description does not count.
        EXPECT_NE(outcome.errors.find(std::string("\n  ") + sub + " "), std::string::npos) << sub << " in\n"
                                                                                           << outcome.errors;
    }
}

TEST(CommandLineMessages, VersionNamesTheGameAndItsCommit) {
    engine::TempDirectory temp;
    const Outcome outcome = RunGame("--version", temp.Path());
    EXPECT_EQ(outcome.exitCode, 0);
    // Described() is evaluated in the test binary, so game and test must be built from the same
    // version.
    EXPECT_EQ(outcome.out, "Stackfort " + engine::Version::Described() + "\n");
    EXPECT_NE(engine::Version::Commit(), "") << "a commit, or 'unknown' outside a checkout";
}

// A misspelt remote setting is not dropped without a word: the run goes on with a warning
// that names the file and the name.
TEST(CommandLineMessages, AnUnknownRemoteSettingIsWarnedAboutByFileAndName) {
    engine::TempDirectory temp;
    engine::TextFile::Write(temp.Path() / "remote.json",
                            R"({"levelSystemActiv": "false", "expTowerUpgrade": "0.5"})");
    const Outcome outcome =
        RunGame("--headless --seconds 4 --data-dir data --remote-config remote.json", temp.Path());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
    const std::string file = (temp.Path() / "remote.json").string();
    EXPECT_NE(outcome.errors.find("[warning] remote settings file " + file +
                                  ": unknown setting \"levelSystemActiv\""),
              std::string::npos)
        << outcome.errors;
    EXPECT_EQ(outcome.errors.find("expTowerUpgrade\","), std::string::npos)
        << "a known setting is not reported";
}

// The log file gathers run after run: each starts with a separator line, and every line has
// its date and time.
TEST(CommandLineMessages, TheLogSeparatesRunsAndTimesEveryLine) {
    engine::TempDirectory temp;
    for (int run = 0; run < 2; ++run) {
        // Both runs share one data folder, so the second has to append to the first one's log.
        ASSERT_EQ(RunGame("--headless --frames 2 --data-dir data", temp.Path()).exitCode, 0);
    }
    const std::string log = engine::TextFile::Read(temp.Path() / "data" / "stackfort.log");
    int separators = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('\n', start);
        const std::string line = log.substr(start, end - start);
        // Without a final newline end is npos: substr has then taken the rest of the text, and
        // start moves to the size to end the loop.
        start = end == std::string::npos ? log.size() : end + 1;
        if (line.rfind("===== ", 0) == 0) {
            ++separators;
            EXPECT_NE(line.find(" Stackfort " + engine::Version::Described() + " ====="), std::string::npos)
                << line;
            continue;
        }
        // "2026-12-25 09:50:42.079 [info] ..."
        ASSERT_GT(line.size(), 24u) << line;
        // In the example the date fills 0 to 9, the milliseconds 20 to 22, and the bracket is at
        // 24. The length check has to come first, as index 24 needs 25 characters.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[0])) && line[4] == '-' && line[10] == ' ' &&
                    line[13] == ':' && line[19] == '.' && line[23] == ' ' && line[24] == '[')
            << line;
    }
    EXPECT_EQ(separators, 2);
    EXPECT_EQ(log.rfind("===== ", 0), 0u) << "the first run's separator comes first";
}

}  // namespace
}  // namespace stackfort::test
