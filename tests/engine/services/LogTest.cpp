/*
 * Tests the two places a log line can go: LogCapture objects, which collect lines in memory while
 * they live, and a file, where each line also gets a time and a level tag. The open file is shared
 * by the whole process, so a test that opens one closes it again before it ends. Times differ on
 * every run, so the file text is compared with them cut off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/LogCapture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

// A file line without its leading "2026-12-25 09:50:42.079 " (a line without one is kept whole,
// so that the comparison fails).
std::string WithoutTime(const std::string& line) {
    // The date takes 10 characters, the time with milliseconds 12, and the two spaces make it 24.
    constexpr std::size_t kTimeLength = 24;
    // The cast is needed because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    const auto digit = [&line](std::size_t i) {
        return std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    };
    // The size is tested first, so the indexes up to 23 stay inside the line. Only some positions
    // are probed, enough to tell a time from ordinary text.
    const bool timed = line.size() > kTimeLength && digit(0) && digit(3) && line[4] == '-' &&
                       line[7] == '-' && line[10] == ' ' && line[13] == ':' && line[16] == ':' &&
                       line[19] == '.' && digit(22) && line[23] == ' ';
    return timed ? line.substr(kTimeLength) : line;
}

// Each line is ended anew, so a last line without a newline comes back with one.
std::string WithoutTimes(const std::string& text) {
    std::string result;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        result += WithoutTime(line) + "\n";
    }
    return result;
}

TEST(LogTest, CaptureRecordsLevelAndTextOfEveryLine) {
    LogCapture capture;
    Log::Info("loaded island 3");
    Log::Warning("pool empty");
    Log::Error("save failed");

    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "loaded island 3");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("island"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "save"));
    // Level and text must match in the same line: "save" was logged, but as an error.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "save"));
    EXPECT_FALSE(capture.Contains("missing"));
}

TEST(LogTest, CaptureSeesOnlyLinesWrittenWhileAlive) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_TRUE(inner.Contains("both"));
    }
    // The end of the inner capture must not detach the outer one, which still has to receive this
    // line.
    Log::Info("outer only");
    EXPECT_TRUE(outer.Contains("both"));
    EXPECT_TRUE(outer.Contains("outer only"));
}

TEST(LogTest, FileGetsTaggedLinesAppendedAndFlushedAtOnce) {
    TempDirectory dir;
    const auto file = dir.Path() / "logs" / "game.log";
    std::filesystem::create_directories(file.parent_path());
    // Must survive the opening, which shows that the file is appended to and not cut. The line has
    // no time, so WithoutTimes keeps it as it is.
    TextFile::Write(file, "earlier run\n");

    ASSERT_TRUE(Log::OpenFile(file));
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    // Read before closing: each line must already be on disk.
    EXPECT_EQ(WithoutTimes(TextFile::Read(file)), "earlier run\n[info] a\n[warning] b\n[error] c\n");
    Log::CloseFile();

    Log::Info("after close");
    EXPECT_EQ(TextFile::Read(file).find("after close"), std::string::npos);
}

TEST(LogTest, ARunStartsWithASeparatorInTheFileOnly) {
    TempDirectory dir;
    const auto file = dir.Path() / "game.log";
    LogCapture capture;
    Log::StartRun("before any file");  // nowhere to go: no file yet
    ASSERT_TRUE(Log::OpenFile(file));
    Log::StartRun("Game 1.0");
    Log::Info("first");
    Log::CloseFile();

    const std::string text = TextFile::Read(file);
    // A search backwards from position 0 can match only there, so this asks whether the text
    // starts with the marks.
    ASSERT_EQ(text.rfind("===== ", 0), 0u) << text;
    const std::string separator = text.substr(0, text.find('\n'));
    // "===== 2026-12-25 09:50:42 Game 1.0 ====="
    EXPECT_EQ(separator.size(), std::string("===== 2026-12-25 09:50:42 Game 1.0 =====").size()) << separator;
    EXPECT_NE(separator.find(" Game 1.0 ====="), std::string::npos) << separator;
    // The extra 1 skips the newline that ends the separator.
    EXPECT_EQ(WithoutTimes(text.substr(separator.size() + 1)), "[info] first\n");
    // The capture was alive during both StartRun calls, yet it may hold only "first".
    ASSERT_EQ(capture.Lines().size(), 1u) << "the separator is not a message";
}

TEST(LogTest, FileThatCannotBeOpenedIsReportedByName) {
    TempDirectory dir;
    TextFile::Write(dir.Path() / "plain", "");
    const auto file = dir.Path() / "plain" / "game.log";  // parent is a file

    const Status opened = Log::OpenFile(file);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.GetError().find("cannot open log file " + file.string()), std::string::npos)
        << opened.GetError();
}

TEST(LogTest, ConcurrentWritersProduceWholeLines) {
    TempDirectory dir;
    const auto file = dir.Path() / "game.log";
    ASSERT_TRUE(Log::OpenFile(file));
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    {
        // Alive while the threads write, so recording in memory is tested under the same load: 4
        // times 200 makes 800 lines.
        LogCapture capture;
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i) {
                    Log::Info("writer " + std::to_string(t) + " line " + std::to_string(i));
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        EXPECT_EQ(capture.Lines().size(), static_cast<std::size_t>(kThreads * kLinesEach));
    }
    Log::CloseFile();

    std::vector<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLinesEach; ++i) {
            expected.push_back("[info] writer " + std::to_string(t) + " line " + std::to_string(i));
        }
    }
    std::vector<std::string> written;
    std::istringstream lines(TextFile::Read(file));
    for (std::string line; std::getline(lines, line);) {
        written.push_back(WithoutTime(line));
    }
    // The order in which threads get their turn is not fixed, so both lists are sorted. A torn,
    // lost or doubled line still makes them differ.
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace engine
