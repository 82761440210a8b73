/*
 * Plays the game through PlayDriver on a temporary data directory and checks how the islands,
 * their tower slots, labels and the player's start follow from the save record. A test launches,
 * waits for the game, and only then reads the live objects through
 * EnvironmentController::instance. To test an edited save, it quits, rewrites the record and
 * launches again on the same directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/defence/Turret.h"
#include "game/islands/AreaController.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandGenerator.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

class IslandSetupPlayTest : public ::testing::Test {
protected:
    // Both lookups throw on a bad index, and the cast to a reference throws if the slot is not a
    // Turret, so a wrong setup fails the test instead of yielding null.
    static const Turret& Slot(int island, int slot) {
        return dynamic_cast<const Turret&>(
            *EnvironmentController::instance->_areas.at(island)->turrets.at(slot));
    }
    static std::string Label(const Turret& turret) {
        return turret.Canvas()->MainText()->GetText() + " " + turret.Canvas()->InfoText()->GetText();
    }
    // The child's position under skinHolder is the level it stands for. With only child 2 active
    // the result is 2; with none active it stays -1, and with several the highest wins.
    static int ShownLevel(const Turret& turret) {
        int shown = -1;
        for (std::size_t level = 0; level < turret.skinHolder->ChildCount(); ++level) {
            shown = turret.skinHolder->Object().Child(level).ActiveSelf() ? static_cast<int>(level) : shown;
        }
        return shown;
    }
    // Where the player is expected to start on an island: a fixed offset from that island's
    // generator.
    static engine::Vec3 StartBeside(int island) {
        return EnvironmentController::instance->_areas.at(island)->moneySpawner->GeneratorPosition() +
               engine::Vec3(-3.0f, 0.0f, 5.0f);
    }
    std::string Log() const { return engine::TextFile::Read(temp.Path() / "stackfort.log"); }

    engine::TempDirectory temp;
    // Declared after temp because it is built from its path; members are destroyed in reverse
    // order, so the directory outlives the driver.
    PlayDriver play{temp.Path()};
};

TEST_F(IslandSetupPlayTest, TheSixIslandsSetUpFromTheSaveRecordInListOrder) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());

    ASSERT_NE(EnvironmentController::instance, nullptr);
    const std::vector<AreaController*>& areas = EnvironmentController::instance->_areas;
    ASSERT_EQ(areas.size(), 6u);
    // Tower slots per island: the first has three, the others four.
    const std::vector<std::size_t> slots{3, 4, 4, 4, 4, 4};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        EXPECT_EQ(areas[i]->index, static_cast<int>(i));
        EXPECT_EQ(areas[i]->turrets.size(), slots[i]) << "island " << i;
        EXPECT_NE(areas[i]->moneySpawner, nullptr) << "island " << i;
        // Every island but the first is reached over its bridge.
        EXPECT_EQ(areas[i]->bridge != nullptr, i > 0) << "island " << i;
        // The pile count shows the island's own capacity before the spawn check hands it over.
        const int capacity = (*DataController::gameData.maxMoneyStack)[i];
        // In a fresh game only the first island's pile holds bills, 10 of them, so a capacity of
        // 50 would read "10/50" there and "0/50" elsewhere.
        const std::string pile = i == 0 ? "10/" : "0/";
        EXPECT_EQ(play.TextAt("Islands/Island " + std::to_string(i) + "/Generator/Label/Canvas/Info"),
                  pile + std::to_string(capacity));
    }
    EXPECT_EQ(Label(Slot(0, 0)), "10$ Buy");
    EXPECT_EQ(Label(Slot(5, 3)), "500$ Buy");
    EXPECT_EQ(ShownLevel(Slot(0, 0)), 0);
    EXPECT_LE(PlayDriver::GroundDistance(play.PlayerPosition(), StartBeside(0)), 0.01f);
}

// An edited save: an island index past the list, a tower built and partly paid, and a tower
// list cut short. The game starts on the last island, reports both faults and keeps the rest.
TEST_F(IslandSetupPlayTest, AnEditedSaveIsClampedAndCompletedNotLost) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    // The first launch is only there to produce a complete record. Quitting before the edit keeps
    // a running game from saving over it.
    play.Quit();
    // The ordered variant keeps the fields in the order they were read.
    nlohmann::ordered_json record = play.SavedRecord();
    // Six islands make 5 the last valid index, so 9 has to end up as 5.
    record["lastIslandIndex"] = 9;
    record["turretLevels1"] = {2, 0, 0, 0};
    // Slot 0 of island 1 is at level 2 with 5 left to pay for the next one.
    record["turretCosts1"] = {5, 55, 70, 90};
    record["turretCosts2"] = {7};
    ASSERT_TRUE(play.WriteSavedRecord(record));

    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());

    EXPECT_LE(PlayDriver::GroundDistance(play.PlayerPosition(), StartBeside(5)), 0.01f);
    EXPECT_EQ(ShownLevel(Slot(1, 0)), 2);
    EXPECT_EQ(Label(Slot(1, 0)), "5$ Evulate");
    EXPECT_EQ(Label(Slot(2, 0)), "7$ Buy");
    // Slot 0 keeps the 7 from the short list, while slot 3, which has no entry, gets a price of
    // 150 filled in.
    EXPECT_EQ(Label(Slot(2, 3)), "150$ Buy");
    const std::string log = Log();
    EXPECT_NE(log.find("lastIslandIndex 9"), std::string::npos) << log;
    EXPECT_NE(log.find("turretCosts2 holds 1 entry, too few for the 4 tower slots of island 2"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace stackfort::test
