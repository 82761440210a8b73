/*
 * Damages the live save record by shortening, emptying or dropping its lists, then builds islands
 * on it and steps once to run their set-up. The lists are completed by position: what was held
 * stays, and only the missing tail comes from the default record. The other tests follow completed
 * values into the tower slots and cover islands for which the defaults hold nothing. The record
 * has to be damaged before the island world is built, because set-up reads it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/islands/IslandWorld.h"

namespace stackfort::test {
namespace {

// An edited or older save whose per-island members are shorter than the scene's islands or
// slots: the set-up reports each short member and completes it from the default record.
class IslandRecordTest : public SaveFixture {
protected:
    // The live record is static and outlasts a test, so each one begins with a fresh copy. It is a
    // deep copy because the lists are held through pointers, and completing a shared list would
    // alter the defaults.
    void SetUp() override {
        SaveFixture::SetUp();
        GameAssetRoot::RegisterComponents();
        DataController::gameData = SaveGameMembers::DeepCopy(Defaults());
    }
};

TEST_F(IslandRecordTest, AShortMemberIsReportedAndCompletedFromTheDefaultRecordKeepingWhatItHeld) {
    struct Case {
        const char* member;
        const char* island;
        std::function<void(SaveGameData&)> shorten;
        // The member after set-up, and what it must hold.
        std::function<std::vector<int>(const SaveGameData&)> read;
        std::vector<int> expected;
    };
    auto ints = [](const SharedList<std::int32_t>& list) { return *list; };
    // Turns flags into 1 and 0, so that one vector type serves as the expected value for both
    // kinds of list.
    auto bools = [](const SharedList<bool>& list) { return std::vector<int>(list->begin(), list->end()); };
    // Lists with one entry per island are looked for under island 5, the last in the chain; tower
    // lists under their own island. Worked through: bridgeCosts cut to {0, 12} keeps both and
    // gains 150, 300, 500 and 800.
    const std::vector<Case> cases{
        {"bridgeCosts",
         "island 5",
         [](SaveGameData& r) {
             *r.bridgeCosts = {0, 12};
         },
         [&](const SaveGameData& r) { return ints(r.bridgeCosts); },
         {0, 12, 150, 300, 500, 800}},
        {"turretCosts1",
         "island 1",
         [](SaveGameData& r) {
             *r.turretCosts1 = {3, 7};
         },
         [&](const SaveGameData& r) { return ints(r.turretCosts1); },
         {3, 7, 70, 90}},
        {"turretLevels4",
         "island 4",
         [](SaveGameData& r) { r.turretLevels4 = nullptr; },
         [&](const SaveGameData& r) { return ints(r.turretLevels4); },
         {0, 0, 0, 0}},
        {"spawnersEnabled",
         "island 5",
         [](SaveGameData& r) {
             *r.spawnersEnabled = {true, true};
         },
         [&](const SaveGameData& r) { return bools(r.spawnersEnabled); },
         {1, 1, 0, 0, 0, 0}},
        {"maxMoneyStack",
         "island 5",
         [](SaveGameData& r) { *r.maxMoneyStack = {}; },
         [&](const SaveGameData& r) { return ints(r.maxMoneyStack); },
         {30, 40, 50, 60, 70, 80}},
    };
    for (const Case& c : cases) {
        DataController::gameData = SaveGameMembers::DeepCopy(Defaults());
        c.shorten(DataController::gameData);
        // Opened per case and before the islands are built, so an error from an earlier case
        // cannot count for this one.
        const engine::LogCapture caseLog;
        IslandWorld islands(IslandWorld::Chain({3, 4, 4, 4, 4, 4}));
        islands.Step();

        EXPECT_EQ(c.read(DataController::gameData), c.expected) << c.member;
        bool named = false;
        for (const engine::LogLine& line : caseLog.Lines()) {
            // One error line has to name both the member and the island; two lines with one name
            // each do not count.
            named = named ||
                    (line.level == engine::LogLevel::Error && line.text.find(c.member) != std::string::npos &&
                     line.text.find(c.island) != std::string::npos);
        }
        EXPECT_TRUE(named) << c.member << ": no error naming the member and " << c.island;
    }
    // The default record is read, never changed.
    EXPECT_EQ(*Defaults().turretCosts1, (std::vector<int>{40, 55, 70, 90}));
}

TEST_F(IslandRecordTest, TheSlotsOfACompletedListAreSetUpFromTheCompletedEntries) {
    *DataController::gameData.turretCosts1 = {3};
    *DataController::gameData.turretLevels1 = {1};
    IslandWorld islands(IslandWorld::Chain({3, 4}));
    islands.Step();

    // Place 0 keeps the record's 3 and level 1, while place 3, absent from both one-entry lists,
    // gets the default 90 and level 0.
    EXPECT_EQ(islands.Slot(1, 0).cost, 3);
    EXPECT_EQ(islands.Slot(1, 0).level, 1);
    EXPECT_EQ(islands.Slot(1, 3).cost, 90);
    EXPECT_EQ(islands.Slot(1, 3).level, 0);
    // Index 3 exists only because the list was completed, so this also shows that the island
    // writes into the completed list.
    islands.Area(1).SaveMyCost(3, 89);
    EXPECT_EQ((*DataController::gameData.turretCosts1)[3], 89);
}

TEST_F(IslandRecordTest, IslandsBeyondTheDesignDataAreReportedAndNeverReadPastAList) {
    // Island 6 has slots but the default record no tower entries for it; island 12 has no tower
    // lists at all.
    std::vector<IslandPlan> plans = IslandWorld::Chain({3, 4, 4, 4, 4, 4, 2});
    // Position and index part here: the island with index 12 is the eighth in the world, so
    // Slot(7, 0) below reaches it.
    IslandPlan beyond;
    beyond.index = 12;
    beyond.slots = {"S"};
    plans.push_back(beyond);
    IslandWorld islands(plans);
    islands.Step();

    // With no default to copy, the list is filled with zeros, one for each of the two slots.
    EXPECT_EQ(*DataController::gameData.turretCosts6, (std::vector<int>{0, 0}));
    EXPECT_EQ(islands.Slot(6, 1).cost, 0);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "turretCosts6"));
    EXPECT_EQ(islands.Slot(7, 0).starts, 0);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "index 12"));
    // Entries go by island index, so index 12 needs 12 + 1 = 13 of them, although the world has
    // only eight islands.
    EXPECT_EQ(DataController::gameData.bridgeCosts->size(), 13u);
}

}  // namespace
}  // namespace stackfort::test
