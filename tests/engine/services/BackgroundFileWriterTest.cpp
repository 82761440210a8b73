/*
 * Exercises a writer that takes whole file contents from callers and puts them on disk in the
 * background, judged by the files in a temporary folder and by the writer's counters. Write only
 * hands contents in, so each test calls Drain or Stop, or polls the written count, before it reads
 * a file back. Contents replaced by newer ones for the same path count as dropped instead of
 * written.
 */
#include "engine/services/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/LogCapture.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(BackgroundFileWriterTest, EveryFileEndsAsTheNewestContentsHandedIn) {
    TempDirectory dir;
    BackgroundFileWriter writer;
    constexpr int kThreads = 4;
    constexpr int kWrites = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // has a file of its own, so the newest contents of a file are certain: write 299 of that
        // thread.
        threads.emplace_back([&, t] {
            const auto file = dir.Path() / ("file" + std::to_string(t));
            for (int i = 0; i < kWrites; ++i) {
                writer.Write(file, Bytes("thread " + std::to_string(t) + " write " + std::to_string(i)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    writer.Drain();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(TextFile::Read(dir.Path() / ("file" + std::to_string(t))),
                  "thread " + std::to_string(t) + " write " + std::to_string(kWrites - 1));
    }
    // Each handed-in contents was either written or replaced by a newer one before its turn.
    EXPECT_EQ(writer.WrittenCount() + writer.DroppedCount(), std::uint64_t{kThreads * kWrites});
    // Four threads must leave exactly four entries; a fifth would be something the writer made on
    // the way and did not remove.
    EXPECT_EQ(EntriesOf(dir.Path()).size(), std::size_t{kThreads}) << "a temporary file was left";
}

TEST(BackgroundFileWriterTest, DrainWaitsForTheWriteInFlight) {
    TempDirectory dir;
    BackgroundFileWriter writer;
    const auto file = dir.Path() / "save";
    // Repeated because a Drain that returned with a write still in progress would show the old
    // number only now and then.
    for (int i = 0; i < 50; ++i) {
        writer.Write(file, Bytes(std::to_string(i)));
        writer.Drain();
        ASSERT_EQ(TextFile::Read(file), std::to_string(i));
    }
}

TEST(BackgroundFileWriterTest, AFailedWriteIsLoggedNamingTheFileAndTheNextOneWorks) {
    TempDirectory dir;
    LogCapture log;
    BackgroundFileWriter writer;
    // An ordinary file stands where a folder is needed, so a write below it fails whatever rights
    // the user has.
    TextFile::Write(dir.Path() / "plain", "a file, not a folder");
    const auto blocked = dir.Path() / "plain" / "save";

    writer.Write(blocked, Bytes("lost"), "not saved: ");
    writer.Drain();

    EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, blocked.string()));
    const auto good = dir.Path() / "save";
    writer.Write(good, Bytes("kept"));
    writer.Stop();
    EXPECT_EQ(TextFile::Read(good), "kept");
}

TEST(BackgroundFileWriterTest, StopWritesWhatIsWaitingAndALaterWriteStartsAgain) {
    TempDirectory dir;
    const auto file = dir.Path() / "save";
    BackgroundFileWriter writer;
    writer.Write(file, Bytes("first"));
    writer.Stop();
    EXPECT_EQ(TextFile::Read(file), "first");
    writer.Write(file, Bytes("second"));
    writer.Stop();
    EXPECT_EQ(TextFile::Read(file), "second");
}

TEST(BackgroundFileWriterTest, APathWaitsItsIntervalWithoutHoldingOthersBackAndDrainWritesItAtOnce) {
    TempDirectory dir;
    // One hour cannot pass during the test, so a second write of the same path can only come from
    // Drain.
    BackgroundFileWriter writer(std::chrono::hours(1));
    const auto save = dir.Path() / "save";
    writer.Write(save, Bytes("1"));
    writer.Drain();
    writer.Write(save, Bytes("2"));
    // Replaces "2", which is still waiting, and so accounts for the one dropped write.
    writer.Write(save, Bytes("3"));
    // Another path is written as soon as it is handed in.
    const auto settings = dir.Path() / "settings";
    writer.Write(settings, Bytes("on"));
    // Polls for up to about ten seconds, since Drain would also write the waiting save. The count
    // reaches 2 with "1" and "on".
    for (int i = 0; i < 1000 && writer.WrittenCount() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(TextFile::Read(settings), "on");
    EXPECT_EQ(TextFile::Read(save), "1") << "written again within its interval";

    writer.Drain();
    EXPECT_EQ(TextFile::Read(save), "3");
    // Four contents were handed in: "1", "on" and "3" were written and "2" was dropped.
    EXPECT_EQ(writer.WrittenCount(), std::uint64_t{3});
    EXPECT_EQ(writer.DroppedCount(), std::uint64_t{1});
}

}  // namespace
}  // namespace engine
