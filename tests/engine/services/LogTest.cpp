#include <gtest/gtest.h>

#include <algorithm>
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
    Log::Info("outer only");
    EXPECT_TRUE(outer.Contains("both"));
    EXPECT_TRUE(outer.Contains("outer only"));
}

TEST(LogTest, FileGetsTaggedLinesAppendedAndFlushedAtOnce) {
    TempDirectory dir;
    const auto file = dir.Path() / "logs" / "game.log";
    std::filesystem::create_directories(file.parent_path());
    TextFile::Write(file, "earlier run\n");

    ASSERT_TRUE(Log::OpenFile(file));
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    // Read before closing: each line must already be on disk.
    EXPECT_EQ(TextFile::Read(file), "earlier run\n[info] a\n[warning] b\n[error] c\n");
    Log::CloseFile();

    Log::Info("after close");
    EXPECT_EQ(TextFile::Read(file).find("after close"), std::string::npos);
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
        written.push_back(line);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace engine
