/*
 * Tests a store of whole-number settings kept in memory and saved as a JSON file on each change.
 * What a store holds is read through its getters, and what reached the disk through the file text
 * or a second store on the same path. Much of it is about damage: unreadable files are moved aside
 * and reported, good entries are kept, and a failed save must leave the old file whole. The last
 * test covers the store shared through Current.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/LogCapture.h"
#include "engine/services/SettingsStore.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // Everything in the folder except the settings file itself.
    std::vector<std::filesystem::path> AsideFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            // Both paths are built from the same folder path, so a plain comparison is enough to
            // recognise the settings file.
            if (entry.path() != file) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // Must stay above file, whose initializer uses it: members are initialized in the order they
    // are declared.
    TempDirectory dir;
    std::filesystem::path file = dir.Path() / "settings.json";
};

TEST_F(SettingsStoreTest, MissingFileReadsAsEmptyAndReadingCreatesNothing) {
    LogCapture capture;
    SettingsStore store(file);

    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 1), 1);
    // Without a fallback argument a missing key reads as 0.
    EXPECT_EQ(store.GetInt("soundLevel"), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SettingsStoreTest, StoredZeroIsNotTheFallback) {
    SettingsStore store(file);
    store.SetInt("soundLevel", 0);

    EXPECT_TRUE(store.HasKey("soundLevel"));
    EXPECT_EQ(store.GetInt("soundLevel", 7), 0);
    EXPECT_FALSE(store.HasKey("vibration"));
    EXPECT_EQ(store.GetInt("vibration", 7), 7);
}

TEST_F(SettingsStoreTest, EverySetIsOnDiskForTheNextStore) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    {
        SettingsStore store(file);
        store.SetInt("level", 3);
        store.SetInt("coin", kMin);
        store.SetInt("fieldCount", kMax);
        store.SetInt("level", 4);
    }
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetInt("coin"), kMin);
    EXPECT_EQ(reopened.GetInt("fieldCount"), kMax);
    // Keys come out sorted and not in the order they were set, so the text can be compared
    // exactly: "level" was set first and stands last.
    EXPECT_EQ(TextFile::Read(file),
              "{\n    \"coin\": -2147483648,\n    \"fieldCount\": 2147483647,\n    \"level\": 4\n}\n");
}

TEST_F(SettingsStoreTest, SeveralSetsAtOnceReachTheFileTogetherAndNoneWritesNothing) {
    SettingsStore store(file);
    store.SetInts({});
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to store writes no file";
    store.SetInt("level", 7);
    store.SetInts({{"level", 2}, {"coin", 5}, {"vibration", 0}});
    EXPECT_EQ(store.GetInt("level"), 2) << "a later value wins";
    EXPECT_EQ(TextFile::Read(file), "{\n    \"coin\": 5,\n    \"level\": 2,\n    \"vibration\": 0\n}\n");
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheFileToo) {
    SettingsStore store(file);
    store.SetInt("level", 3);
    store.DeleteAll();

    EXPECT_FALSE(store.HasKey("level"));
    // A second store sees only what is on disk, so this shows that the file was emptied and not
    // just the memory.
    EXPECT_FALSE(SettingsStore(file).HasKey("level"));
}

struct DamagedFile {
    const char* name;
    std::string contents;
    // A piece of text the logged message must contain, so that it tells what was wrong.
    const char* problem;
};

void PrintTo(const DamagedFile& damaged, std::ostream* out) {
    *out << damaged.name;
}

// Takes only the parameter interface, since the fixture already derives from Test and
// TestWithParam would bring in a second one.
class SettingsStoreDamagedTest : public SettingsStoreTest,
                                 public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SettingsStoreDamagedTest, IsMovedAsideWholeAndReported) {
    TextFile::Write(file, GetParam().contents);
    // Created before the store, which reports damage while it is being built.
    LogCapture capture;
    SettingsStore store(file);

    EXPECT_FALSE(store.HasKey("level"));
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TextFile::Read(aside[0]), GetParam().contents);
    // Nothing could be kept, so no new file is written until a value is set.
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string& message = capture.Lines()[0].text;
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;

    store.SetInt("level", 2);  // a fresh file, the damaged copy untouched
    EXPECT_EQ(SettingsStore(file).GetInt("level"), 2);
    EXPECT_EQ(TextFile::Read(aside[0]), GetParam().contents);
}

// Binary gives its length because it starts with a zero byte, which would otherwise end the text
// at once. AllEntriesBad is valid JSON, but its only value is a text and not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDamagedTest,
    ::testing::Values(DamagedFile{"Empty", "", "not valid JSON"},
                      DamagedFile{"CutShort", "{\n    \"level\": 3,\n", "not valid JSON"},
                      DamagedFile{"Binary", std::string("\x00\xff\xfe", 3), "not valid JSON"},
                      DamagedFile{"Array", "[1, 2]", "array instead of an object"},
                      DamagedFile{"AllEntriesBad", "{\"level\": \"3\"}", "\"level\""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsStoreTest, BadEntriesAreReportedAndGoodOnesKept) {
    // 2.5 is not whole, 3000000000 is above the 32-bit limit of 2147483647 and true is not a
    // number. The value of "low" is the smallest 32-bit number and must still be accepted.
    const std::string contents =
        R"({"level": 3, "coin": 2.5, "big": 3000000000, "flag": true, "low": -2147483648})";
    TextFile::Write(file, contents);
    LogCapture capture;
    SettingsStore store(file);

    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetInt("low"), std::numeric_limits<int32_t>::min());
    for (const char* bad : {"coin", "big", "flag"}) {
        EXPECT_FALSE(store.HasKey(bad)) << bad;
        // The quotes are part of the search, so the message has to name the key itself.
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"" + std::string(bad) + "\"")) << bad;
    }
    // The whole original is kept aside; the good entries are already back on disk.
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TextFile::Read(aside[0]), contents);
    EXPECT_EQ(TextFile::Read(file), "{\n    \"level\": 3,\n    \"low\": -2147483648\n}\n");
}

TEST_F(SettingsStoreTest, FailedWriteKeepsValueInMemoryAndOldFileWhole) {
    SettingsStore store(file);
    store.SetInt("level", 1);
    const std::string before = TextFile::Read(file);
    {
        LogCapture capture;
        // The file is 19 bytes long and would need 39 with the second key. The limit ends with
        // this block, so later saves are not held back.
        ScopedFileSizeLimit limit(before.size());  // one more key no longer fits
        store.SetInt("vibration", 0);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
    }
    EXPECT_EQ(store.GetInt("vibration", 1), 0);
    EXPECT_EQ(TextFile::Read(file), before);
    EXPECT_TRUE(AsideFiles().empty());  // no temporary left behind

    // Each save writes all values, so setting "level" also brings the unsaved "vibration" to disk.
    store.SetInt("level", 2);  // the next good write catches up
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("vibration", 1), 0);
    EXPECT_EQ(reopened.GetInt("level"), 2);
}

TEST(SettingsStoreStuckTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    // Not JSON, and nothing in /proc can be renamed, even by root.
    const std::filesystem::path file = "/proc/version";
    const std::string before = TextFile::Read(file);
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be moved aside"));

    store.SetInt("level", 2);
    // The store goes on working from memory although it refuses to save.
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "not saving settings to /proc/version"));
    EXPECT_EQ(TextFile::Read(file), before);
}

TEST(SettingsStoreCurrentTest, FallsBackToMemoryUntilSetAndWarnsAtMostOnce) {
    LogCapture capture;
    SettingsStore& fallback = SettingsStore::Current();
    SettingsStore::Current();
    // An empty path marks a store that lives in memory only.
    EXPECT_TRUE(fallback.File().empty());
    std::size_t warnings = 0;
    for (const LogLine& line : capture.Lines()) {
        warnings += line.level == LogLevel::Warning ? 1 : 0;
    }
    // An earlier test in the same process may already have caused the warning, so none is as right
    // as one.
    EXPECT_LE(warnings, 1u);

    TempDirectory dir;
    SettingsStore store(dir.Path() / "settings.json");
    SettingsStore::SetCurrent(&store);
    SettingsStore::Current().SetInt("level", 5);
    EXPECT_EQ(store.GetInt("level"), 5);
    // Done before the local store is destroyed, as SetCurrent was given a pointer to it. The same
    // fallback object must come back.
    SettingsStore::SetCurrent(nullptr);
    EXPECT_EQ(&SettingsStore::Current(), &fallback);
}

}  // namespace
}  // namespace engine
