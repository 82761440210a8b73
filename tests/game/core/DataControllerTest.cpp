/*
 * Checks how the player's record is loaded, migrated, recovered and saved, using real files and
 * settings. A typical test prepares the settings and the save file, calls DataController::Load,
 * and then compares the live record, the file on disk, the two settings counters and the log. File
 * identities taken before and after a call show whether the file was written at all, even with
 * equal content. The settings must be in place before Load, because they decide whether it treats
 * the player as new or returning.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/save/SaveDocumentBuilder.h"
#include "tests/game/save/TestRecords.h"
#include "tests/support/ScopedFileSizeLimit.h"

namespace stackfort::test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Members are numbered from 0, so this is also the index of the first member that a first release
// file lacks.
constexpr std::size_t kFirstReleaseMembers = 26;

class DataControllerTest : public SaveFixture {
protected:
    // A player whose file was made before: the settings say so and the file is on disk.
    void StoredPlayer(const std::vector<std::uint8_t>& file, std::int32_t fieldCount) {
        // The defaults are filled in first, and the two values that mark a returning player are
        // set after them. fieldCount is passed separately from the file so that a test can make
        // the two disagree.
        GameManager::WriteMissingDefaults();
        GameManager::SetFirstTimeLoad(1);
        GameManager::SetFieldCount(fieldCount);
        WriteSaveFile(file);
    }

    // The record of the first release: members 0 to 25 of `record` only.
    static std::vector<std::uint8_t> FirstReleaseFile(const SaveGameData& record) {
        SaveDocumentBuilder builder;
        // Leaving out members by name gives a file that truly lacks them, not one that stores them
        // empty.
        for (std::size_t i = kFirstReleaseMembers; i < SaveGameMembers::kCount; ++i) {
            builder.Omit(std::string(SaveGameMembers::All()[i].name));
        }
        return builder.Bytes(record);
    }

    // A file that does not decode fails the test here and yields a blank record, so the caller's
    // later checks still run. Pass present to learn which members the file really held.
    SaveGameData FileRecord(SaveGameCodec::Present* present = nullptr) {
        auto record = SaveGameCodec::Decode(ReadSaveFile(), present);
        EXPECT_TRUE(record.Ok()) << record.GetError().message;
        return record.Ok() ? *record : SaveGameData{};
    }

    bool LoggedMigration() {
        for (const auto& line : LogLines().Lines()) {
            // The whole text has to match, including the space at its end.
            if (line.level == LogLevel::Info && line.text == "S A ") {
                return true;
            }
        }
        return false;
    }
};

TEST_F(DataControllerTest, FirstLaunchWritesTheDefaultRecordAndMakesItLive) {
    GameManager::WriteMissingDefaults();
    DataController::Load();

    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(), Defaults()));
    EXPECT_TRUE(SaveGameMembers::Equal(DataController::gameData, Defaults()));
    // These are shared list handles, so the comparison is of pointers: the content is equal, but
    // the list must be a different one. Otherwise play would edit the default record.
    EXPECT_NE(DataController::gameData.turretCosts0, Defaults().turretCosts0)
        << "the live record shares a list";
    EXPECT_EQ(GameManager::FirstTimeLoad(), 1);
    EXPECT_EQ(GameManager::FieldCount(), 48);
    EXPECT_FALSE(LoggedMigration());
}

TEST_F(DataControllerTest, MigratesAFirstReleaseFileAndKeepsWhatItHeld) {
    const SaveGameData stored = TestRecords::Varied(21);
    StoredPlayer(FirstReleaseFile(stored), 26);

    DataController::Load();

    const SaveGameData& live = DataController::gameData;
    // Each round copies a single member into two blank records and compares those, so a failure
    // names the member at fault. Members 0 to 25 must come from the file and the rest from the
    // defaults.
    for (std::size_t i = 0; i < SaveGameMembers::kCount; ++i) {
        SaveGameData expected;
        SaveGameMembers::CopyMember(i, i < kFirstReleaseMembers ? stored : Defaults(), expected);
        SaveGameData actual;
        SaveGameMembers::CopyMember(i, live, actual);
        EXPECT_TRUE(SaveGameMembers::Equal(actual, expected)) << SaveGameMembers::All()[i].name;
    }
    EXPECT_EQ(GameManager::FieldCount(), 48);
    EXPECT_TRUE(LoggedMigration());
    // Decoding would also succeed for a file with members left out, so the presence flags are
    // needed to show that all of them were written.
    SaveGameCodec::Present present;
    EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(&present), live));
    EXPECT_TRUE(present.all()) << "the file was not rewritten with every member";

    // The migrated lists are the record's own: play changes them, never the default record.
    const std::vector<std::int32_t> defaultPrices = *Defaults().turretCosts5;
    // Guards the write to element 0 on the next line, which would be undefined on an empty list.
    ASSERT_FALSE(live.turretCosts5->empty());
    (*live.turretCosts5)[0] += 100;
    live.brokenPartPositions->push_back({1, 2, 3});
    EXPECT_EQ(*Defaults().turretCosts5, defaultPrices);
    // The live list has just grown by one. If both records shared it, the sizes would be equal and
    // this would fail.
    EXPECT_EQ(Defaults().brokenPartPositions->size(), live.brokenPartPositions->size() - 1);
}

TEST_F(DataControllerTest, MigrationFillsOnlyTheMembersTheFileLacksWhateverTheCountSays) {
    const SaveGameData stored = TestRecords::Varied(33);
    const std::vector<std::uint8_t> full = SaveGameCodec::Encode(stored);
    struct Case {
        std::string name;
        std::vector<std::uint8_t> file;
        std::int32_t fieldCount;
        std::size_t membersHeld;
    };
    // The stored count and the file's real content disagree in each row. The content has to win: a
    // count of 26 with every member stored fills nothing, while a count of 48 with only 26 members
    // stored fills the rest.
    const std::vector<Case> cases = {
        {"count lost, every member stored", full, 26, SaveGameMembers::kCount},
        {"count too low, every member stored", full, 40, SaveGameMembers::kCount},
        {"count says all, first release stored", FirstReleaseFile(stored), 48, kFirstReleaseMembers},
        {"count too high for a first release", FirstReleaseFile(stored), 30, kFirstReleaseMembers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest sets the fixture up once per test, so the loop does it by hand to give each
        // case its own starting state.
        TearDown();
        SetUp();
        StoredPlayer(c.file, c.fieldCount);
        // Taken after the file is placed and before Load, so a difference later can only come from
        // Load.
        const FileIdentity before = FileIdentity::Of(SaveFile());

        DataController::Load();

        for (std::size_t i = 0; i < SaveGameMembers::kCount; ++i) {
            SaveGameData expected;
            SaveGameMembers::CopyMember(i, i < c.membersHeld ? stored : Defaults(), expected);
            SaveGameData actual;
            SaveGameMembers::CopyMember(i, DataController::gameData, actual);
            EXPECT_TRUE(SaveGameMembers::Equal(actual, expected)) << SaveGameMembers::All()[i].name;
        }
        EXPECT_EQ(GameManager::FieldCount(), 48);
        // The log line and the rewrite must go together: both for the two files holding 26
        // members, neither for the two full ones.
        const bool migrated = c.membersHeld < SaveGameMembers::kCount;
        EXPECT_EQ(LoggedMigration(), migrated);
        EXPECT_EQ(FileIdentity::Of(SaveFile()) != before, migrated) << "rewritten exactly when filled";
        EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(), DataController::gameData));
    }
}

TEST_F(DataControllerTest, ASaveFileWithoutItsSettingsIsKeptAsideBeforeANewGame) {
    const std::vector<std::uint8_t> stored = SaveGameCodec::Encode(TestRecords::Varied(12));
    // Only the file is placed and the settings stay at their defaults, so to Load this looks like
    // a first launch that finds a save already there.
    WriteSaveFile(stored);
    GameManager::WriteMissingDefaults();  // a lost settings file: "firstTimeLoad" 0

    DataController::Load();

    const std::vector<std::string> files = DataFiles();
    ASSERT_EQ(files.size(), 2U);
    // Index 1 relies on name order, in which the plain "savedGame.bin" comes before any longer
    // name that begins with it.
    EXPECT_TRUE(files[1].starts_with("savedGame.bin.without-settings-")) << files[1];
    std::ifstream in(DataDir() / files[1], std::ios::binary);
    // The set-aside copy must hold the player's bytes unchanged, since the file under the usual
    // name now holds the defaults.
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), stored);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, SaveFile().string()));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, files[1]));
    EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(), Defaults()));
    EXPECT_EQ(GameManager::FirstTimeLoad(), 1);
    EXPECT_EQ(GameManager::FieldCount(), 48);
}

TEST_F(DataControllerTest, LoadRemovesTheTemporariesOfASaveThatWasKilled) {
    StoredPlayer(SaveGameCodec::Encode(TestRecords::Varied(5)), 48);
    // A child that exits at once supplies the id of a process that has ended, which a made-up
    // number could not promise. Waiting for it matters too, as an unreaped child still counts as
    // an existing process.
    const pid_t child = ::fork();
    // _exit skips exit handlers and stream flushing, which belong to the parent's test run.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // With a child id of 4321 the name is ".savedGame.bin.tmp-4321-4".
    const std::string left = ".savedGame.bin.tmp-" + std::to_string(child) + "-4";
    std::ofstream(DataDir() / left) << "half a save";
    std::ofstream(DataDir() / "notes.txt") << "the player's own";

    DataController::Load();

    // The unrelated file must survive, so the clean-up has to go by name and not empty the folder.
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"notes.txt", "savedGame.bin"}));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Info, left));
    EXPECT_TRUE(SaveGameMembers::Equal(DataController::gameData, TestRecords::Varied(5)));
}

TEST_F(DataControllerTest, ALaterLoadReadsTheFileAndWritesNothing) {
    GameManager::WriteMissingDefaults();
    DataController::Load();
    const FileIdentity written = FileIdentity::Of(SaveFile());
    DataController::gameData.lastIslandIndex = 5;  // changed in memory, never saved

    DataController::Load();

    EXPECT_EQ(FileIdentity::Of(SaveFile()), written);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedGame.bin"});
    // The 5 set in memory must be gone, which shows that the second Load really read the file and
    // did not keep the live record.
    EXPECT_EQ(DataController::gameData.lastIslandIndex, Defaults().lastIslandIndex);
    EXPECT_EQ(GameManager::FirstTimeLoad(), 1);
    EXPECT_FALSE(LoggedMigration());
}

TEST_F(DataControllerTest, TheAreaLookupGivesTheRecordsOwnListForEachPrefixAndArea) {
    GameManager::WriteMissingDefaults();
    DataController::Load();
    SaveGameData& live = DataController::gameData;
    for (const char* prefix : {"turretCosts", "turretLevels", "turretIncreases"}) {
        for (int area = 0; area <= 9; ++area) {
            const auto index = SaveGameMembers::IndexOf(prefix + std::to_string(area));
            ASSERT_TRUE(index.has_value());
            // std::get throws if the member is not a list of integers, so a wrong type fails the
            // test here instead of giving a bad pointer.
            const auto member =
                std::get<SharedList<std::int32_t> SaveGameData::*>(SaveGameMembers::All()[*index].pointer);
            // Addresses are compared, so a copy with equal content would not pass: callers change
            // the record through this pointer.
            EXPECT_EQ(DataController::AreaMember(prefix, area, live), &(live.*member)) << prefix << area;
        }
    }
    // -1 and 10 lie just outside the range 0 to 9, "turretCost" lacks its last letter, and
    // "bridgeCosts" is a real member but has no area number.
    for (const auto& [prefix, area] : std::vector<std::pair<std::string, int>>{
             {"turretLevels", -1}, {"turretLevels", 10}, {"turretCost", 1}, {"bridgeCosts", 0}, {"", 0}}) {
        EXPECT_EQ(DataController::AreaMember(prefix, area, live), nullptr) << prefix << area;
    }

    // The list is replaced through the first lookup and extended through a second one. Finding 0,
    // 2, 3 in the file shows that both reached the record that Save writes.
    SharedList<std::int32_t>& levels = *DataController::AreaMember("turretLevels", 7, live);
    levels = MakeList<std::int32_t>({0, 2});
    (*DataController::AreaMember("turretLevels", 7, live))->push_back(3);
    DataController::Save();
    EXPECT_EQ(*FileRecord().turretLevels7, (std::vector<std::int32_t>{0, 2, 3}));
}

TEST_F(DataControllerTest, ABadFileIsReportedKeptAsideAndTheGameStartsAnew) {
    const std::vector<std::uint8_t> good = SaveGameCodec::Encode(TestRecords::Varied(4));
    // place puts the bad content where the save file belongs, problem is text the error must
    // contain, and keptAs is the word in the name of the set-aside copy.
    struct Case {
        std::string name;
        std::function<void()> place;
        std::string problem;
        std::string keptAs;  // empty: nothing to keep
    };
    const std::vector<Case> cases = {
        {"truncated",
         [&] {
             WriteSaveFile({good.begin(), good.begin() + 700});
         },
         "not a save record", "damaged"},
        {"garbage", [&] { WriteSaveFile(std::vector<std::uint8_t>(300, 0xA7)); }, "not a save record",
         "damaged"},
        {"empty", [&] { WriteSaveFile({}); }, "not a save record", "damaged"},
        {"foreign",
         [&] {
             WriteSaveFile(SaveDocumentBuilder().ClassName("PlayerProfile").Bytes(TestRecords::Varied(4)));
         },
         "class PlayerProfile", "damaged"},
        {"missing", [] {}, "No such file", ""},
        {"a folder", [&] { fs::create_directories(SaveFile()); }, "Is a directory", "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StoredPlayer(good, 48);
        // The good file is removed before place runs: the missing case needs it gone, and a folder
        // cannot be created where a file of that name exists. The settings still describe a
        // returning player.
        fs::remove(SaveFile());
        c.place();
        // Read before Load, which replaces it. The missing file and the folder have no bytes to
        // compare and give an empty vector.
        const std::vector<std::uint8_t> bad =
            fs::is_regular_file(SaveFile()) ? ReadSaveFile() : std::vector<std::uint8_t>{};

        DataController::Load();

        bool reported = false;
        for (const auto& line : LogLines().Lines()) {
            // Level, path and problem must all be found in the same line, so separate messages
            // that each hold one part do not count.
            reported = reported || (line.level == LogLevel::Error &&
                                    line.text.find(SaveFile().string()) != std::string::npos &&
                                    line.text.find(c.problem) != std::string::npos);
        }
        EXPECT_TRUE(reported) << "no error names the file and '" << c.problem << "'";
        const std::vector<std::string> files = DataFiles();
        if (c.keptAs.empty()) {
            EXPECT_EQ(files, std::vector<std::string>{"savedGame.bin"});
        } else {
            ASSERT_EQ(files.size(), 2U);
            EXPECT_TRUE(files[1].starts_with("savedGame.bin." + c.keptAs + "-")) << files[1];
            // In the folder case the set-aside entry is itself a directory, so there is no content
            // to compare.
            if (fs::is_regular_file(DataDir() / files[1])) {
                std::ifstream in(DataDir() / files[1], std::ios::binary);
                EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), bad);
            }
        }
        EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(), Defaults()));
        EXPECT_TRUE(SaveGameMembers::Equal(DataController::gameData, Defaults()));
        // StoredPlayer set this to 1, so recovering from a bad file moves it to 2, unlike a first
        // launch, which ends at 1.
        EXPECT_EQ(GameManager::FirstTimeLoad(), 2);
        EXPECT_EQ(GameManager::FieldCount(), 48);
    }
}

TEST_F(DataControllerTest, ASaveThatFailsPartWayLeavesTheOldFileAndKeepsTheRecord) {
    GameManager::WriteMissingDefaults();
    DataController::Load();
    const std::vector<std::uint8_t> before = ReadSaveFile();
    DataController::gameData.lastIslandIndex = 4;
    (*DataController::gameData.bridgeCosts)[1] = 0;
    {
        // Half the old file's size is too small for the new one, so writing fails part way. The
        // wait stays inside the block because the save may still be running when Save returns, and
        // lifting the limit early could let it succeed.
        engine::ScopedFileSizeLimit limit(before.size() / 2);
        DataController::Save();
        DataController::WaitForSaves();
    }
    EXPECT_EQ(ReadSaveFile(), before);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedGame.bin"}) << "a temporary file was left behind";
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, SaveFile().string()));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "File too large"));
    // A failed save must not roll back the live record, since the second Save below is expected to
    // write these same changes.
    EXPECT_EQ(DataController::gameData.lastIslandIndex, 4);

    DataController::Save();
    EXPECT_TRUE(SaveGameMembers::Equal(FileRecord(), DataController::gameData));
}

TEST_F(DataControllerTest, WithoutTheDefaultRecordNothingIsWrittenOverThePlayersFile) {
    const SaveGameData stored = TestRecords::Varied(9);
    struct Case {
        std::string name;
        std::function<void()> prepare;
        // One file after the damaged case means that it is not even moved aside, because there is
        // no default record to put in its place.
        std::size_t filesAfter;
    };
    const std::vector<Case> cases = {
        {"first launch", [] { GameManager::WriteMissingDefaults(); }, 0},
        {"migration", [&] { StoredPlayer(FirstReleaseFile(stored), 26); }, 1},
        {"damaged file", [&] { StoredPlayer(std::vector<std::uint8_t>(64, 0), 48); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.prepare();
        // The file's identity and both settings are noted after prepare, so each case is compared
        // with its own starting point.
        const FileIdentity before = FileIdentity::Of(SaveFile());
        const std::int32_t fieldCount = GameManager::FieldCount();
        const std::int32_t firstTimeLoad = GameManager::FirstTimeLoad();
        // From here on the default record cannot be found, which is the failure that each case
        // meets in Load.
        UseEmptyAssetFolder();

        DataController::Load();

        EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "Scriptables/DataBases"));
        EXPECT_EQ(DataFiles().size(), c.filesAfter);
        // A file that does not exist passes this check, and for the first launch the count of 0
        // above rules out a new one.
        EXPECT_FALSE(fs::exists(SaveFile()) && FileIdentity::Of(SaveFile()) != before)
            << "the save file was written";
        EXPECT_EQ(GameManager::FieldCount(), fieldCount);
        EXPECT_EQ(GameManager::FirstTimeLoad(), firstTimeLoad);
        EXPECT_FALSE(LoggedMigration());
        // The game stops rather than play on an empty record.
        EXPECT_EQ(engine::Application::QuitRequested(), 1);
        // The request outlives the fixture's objects, so it is cleared here to make the next
        // case's value come from its own Load.
        engine::Application::ClearQuit();
    }
}

}  // namespace
}  // namespace stackfort::test
