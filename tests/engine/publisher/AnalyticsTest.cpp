/*
 * Exercises an event writer that appends one JSON object per line to a file, and reads the file
 * back to check content, order and completeness. Events may reach the disk later than the call
 * that sends them, so the tests look at the file only after Flush, Shutdown or the destructor. The
 * captured log shows what was reported, which matters most where writing is made to fail through a
 * blocked path or a size limit.
 */
#include "engine/publisher/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/publisher/UtcTimestamp.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/LogCapture.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every line of the file as JSON; a line that does not parse fails the test.
std::vector<json> ReadLines(const fs::path& path) {
    std::vector<json> lines;
    // A file that was never created counts as no lines, so the caller's size check fails instead
    // of the read.
    if (!fs::exists(path)) {
        return lines;
    }
    std::istringstream in(TextFile::Read(path));
    for (std::string line; std::getline(in, line);) {
        // The last argument turns exceptions off, so bad text yields a discarded value. It is
        // still added to the list, which keeps indexes and counts in step with the file's lines.
        json value = json::parse(line, nullptr, false);
        EXPECT_FALSE(value.is_discarded()) << "not JSON: " << line;
        lines.push_back(std::move(value));
    }
    return lines;
}

// "2024-05-01T12:34:56.789Z": digits where the pattern has 9, the other characters as they are.
bool LooksLikeUtcMilliseconds(const std::string& text) {
    const std::string pattern = "9999-99-99T99:99:99.999Z";
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Only the shape is checked, not the ranges: index 4 must be a dash, but a month of 99
        // would pass.
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

std::size_t ErrorCount(const LogCapture& log) {
    std::size_t count = 0;
    for (const LogLine& line : log.Lines()) {
        count += line.level == LogLevel::Error ? 1 : 0;
    }
    return count;
}

// The order of the members matters: the log capture is set up first and goes last, and the file
// path is built from the directory declared before it.
class AnalyticsTest : public ::testing::Test {
protected:
    LogCapture log;
    TempDirectory dir;
    fs::path file = dir.Path() / "analytics.jsonl";
};

TEST_F(AnalyticsTest, EventsAreWrittenInOrderWithTheirFields) {
    const std::string before = UtcTimestamp::Format(std::chrono::system_clock::now());
    Analytics analytics(file);
    analytics.LevelStarted(1);
    analytics.LevelCompleted(2);
    analytics.LevelFailed(3);
    analytics.Custom("bridge_unlocked", 0);
    analytics.Custom("upgrade_made_to 0", 1,
                     {{"source", "panel"}, {"price", 12}, {"tags", json::array({"a"})}});
    analytics.Flush();
    const std::string after = UtcTimestamp::Format(std::chrono::system_clock::now());

    const std::vector<json> lines = ReadLines(file);
    const std::vector<json> expected = {
        {{"seq", 1}, {"event", "level_started"}, {"level", 1}},
        {{"seq", 2}, {"event", "level_completed"}, {"level", 2}},
        {{"seq", 3}, {"event", "level_failed"}, {"level", 3}},
        {{"seq", 4}, {"event", "custom"}, {"name", "bridge_unlocked"}, {"value", 0}},
        {{"seq", 5},
         {"event", "custom"},
         {"name", "upgrade_made_to 0"},
         {"value", 1},
         {"params", {{"source", "panel"}, {"price", 12}, {"tags", {"a"}}}}},
    };
    ASSERT_EQ(lines.size(), expected.size());
    std::string previous = before;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json line = lines[i];
        const std::string time = line.at("time").get<std::string>();
        EXPECT_TRUE(LooksLikeUtcMilliseconds(time)) << time;
        // The texts sort as the instants do.
        EXPECT_LE(previous, time);
        EXPECT_LE(time, after);
        previous = time;
        // The time cannot be known in advance, so it is checked separately and removed. The rest
        // is compared as a whole object, so an extra field, such as params on an event sent
        // without them, would fail too.
        line.erase("time");
        EXPECT_EQ(line, expected[i]);
    }
    // Fields in the stated order, for people reading the file.
    const std::string text = TextFile::Read(file);
    // Parsed objects compare without regard to the order of their fields, so only the raw text can
    // show it.
    const std::string firstLine = text.substr(0, text.find('\n'));
    EXPECT_TRUE(firstLine.starts_with(R"({"time":")")) << firstLine;
    EXPECT_TRUE(firstLine.ends_with(R"(","seq":1,"event":"level_started","level":1})")) << firstLine;
}

TEST_F(AnalyticsTest, ShutdownWritesEveryEventSentFromTheMainThread) {
    constexpr int kEvents = 20000;
    Analytics analytics(file);
    for (int i = 0; i < kEvents; ++i) {
        analytics.Custom("turret_upgraded_to", i);
    }
    analytics.Shutdown();

    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) {
        // Numbering starts at 1 while values start at 0. The first mismatch ends the test, as one
        // lost event would shift all the later lines.
        ASSERT_EQ(lines[i].at("seq"), i + 1);
        ASSERT_EQ(lines[i].at("value"), i);
    }
    EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

TEST_F(AnalyticsTest, TheDestructorWritesWhatIsStillQueued) {
    {
        Analytics analytics(file);
        for (int i = 0; i < 500; ++i) {
            analytics.LevelStarted(i);
        }
    }
    EXPECT_EQ(ReadLines(file).size(), 500u);
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreAllWrittenInSequenceOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 2500;
    Analytics analytics(file);
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&analytics, t] {
            for (int i = 0; i < kEach; ++i) {
                analytics.Custom("sender_" + std::to_string(t), i);
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    analytics.Shutdown();

    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
    // How the threads interleave is unknown, but each sender's own events must keep their order.
    // Sender 2's first line must hold value 0 and its next one 1, whatever lies between them.
    std::vector<int> nextValue(kThreads, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].at("seq"), i + 1);
        // "sender_" has 7 characters, so "sender_3" leaves "3".
        const int sender = std::stoi(lines[i].at("name").get<std::string>().substr(7));
        ASSERT_EQ(lines[i].at("value"), nextValue[sender]++) << "sender " << sender;
    }
}

TEST_F(AnalyticsTest, ClientsAppendToTheFileAndKeepWhatItHeld) {
    TextFile::Write(file, "{\"earlier\":true}\n");
    {
        Analytics first(file);
        first.LevelStarted(1);
        first.LevelFailed(1);
    }
    {
        Analytics second(file);
        second.LevelStarted(1);
    }
    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], json({{"earlier", true}}));
    EXPECT_EQ(lines[2].at("event"), "level_failed");
    EXPECT_EQ(lines[3].at("seq"), 1);  // numbers count per client
}

// A split line would fail to parse inside ReadLines, and the count shows that none of the 1000
// events from each client was lost.
TEST_F(AnalyticsTest, TwoClientsWritingAtOnceNeverSplitALine) {
    Analytics first(file);
    Analytics second(file);
    for (int i = 0; i < 2000; ++i) {
        (i % 2 == 0 ? first : second).Custom("interleaved", i);
    }
    first.Shutdown();
    second.Shutdown();
    EXPECT_EQ(ReadLines(file).size(), 2000u);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    TextFile::Write(dir.Path() / "blocker", "a file where a folder should be");
    // The parent of this path is a regular file, so neither the folder nor the file can be
    // created.
    const fs::path unwritable = dir.Path() / "blocker" / "analytics.jsonl";
    Analytics analytics(unwritable);
    for (int i = 0; i < 5; ++i) {
        analytics.LevelStarted(i);
    }
    analytics.Flush();
    for (int i = 0; i < 5; ++i) {
        analytics.LevelFailed(i);
    }
    analytics.Shutdown();
    analytics.Shutdown();

    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, unwritable.string()));
    // Five events before the flush and five after it make 10. The single error and this one
    // summary are all that may be logged, so the second Shutdown must add nothing.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "10 events were not written to " + unwritable.string()));
    EXPECT_EQ(log.Lines().size(), 2u);

    // Shutdown forgets the failure: once the way is clear, the next events are written.
    fs::remove(dir.Path() / "blocker");
    analytics.LevelStarted(7);
    analytics.Flush();
    // The blocker was removed and nothing put in its place, so the client itself must have created
    // the folder.
    ASSERT_EQ(ReadLines(unwritable).size(), 1u);
    EXPECT_EQ(ReadLines(unwritable)[0].at("level"), 7);
}

TEST_F(AnalyticsTest, ADiskThatFillsUpKeepsOnlyWholeLines) {
    constexpr int kEvents = 40;
    Analytics analytics(file);
    analytics.LevelStarted(0);
    analytics.Flush();
    // Stamps have a fixed width and the first numbers one digit, so the first five lines are
    // equally long. With room for 4.5 lines, levels 0 to 3 fit and the write of level 4 stops
    // halfway, which leaves 36 of the 40 events unwritten.
    const std::uintmax_t lineSize = fs::file_size(file);
    {
        // Room for a few more lines and a part of one.
        ScopedFileSizeLimit limit(lineSize * 4 + lineSize / 2);
        for (int i = 1; i < kEvents; ++i) {
            analytics.LevelStarted(i);
            analytics.Flush();  // one line a write, so that one of them is cut short
        }
    }
    analytics.Shutdown();

    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u);
    // A newline as the last byte shows that the half-written line was taken back out of the file.
    EXPECT_EQ(TextFile::Read(file).back(), '\n');
    EXPECT_EQ(lines[3].at("level"), 3);
    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(kEvents - 4) + " events were not written"));
}

TEST_F(AnalyticsTest, WithoutAConfiguredFileEventsGoToTheDataDirectoryOfTheMoment) {
    TempDirectory other;
    Analytics analytics;
    DataDirectory::SetOverride(dir.Path());
    EXPECT_EQ(analytics.File(), file);
    analytics.LevelStarted(1);
    // Nothing is flushed between the two events, and the override is cleared before Shutdown, yet
    // each must land in the directory set when it was sent. The path therefore belongs to the
    // event from the call on, not to the moment of writing.
    DataDirectory::SetOverride(other.Path() / "nested");
    analytics.LevelStarted(2);
    DataDirectory::ClearOverride();
    analytics.Shutdown();

    ASSERT_EQ(ReadLines(file).size(), 1u);
    EXPECT_EQ(ReadLines(file)[0].at("level"), 1);
    ASSERT_EQ(ReadLines(other.Path() / "nested" / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(ReadLines(other.Path() / "nested" / "analytics.jsonl")[0].at("level"), 2);
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillMakesAValidLine) {
    Analytics analytics(file);
    // By default nlohmann's dump throws on bytes that are not valid UTF-8. Here each bad byte must
    // instead become U+FFFD, which is EF BF BD in UTF-8, in the name as well as in the parameters,
    // and without a log entry.
    analytics.Custom("bad\xff name", 1, {{"key", "\xfe value"}});
    analytics.Shutdown();

    const std::vector<json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("name"), "bad\xEF\xBF\xBD name");
    EXPECT_EQ(lines[0].at("params").at("key"), "\xEF\xBF\xBD value");
    EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

}  // namespace
}  // namespace engine
