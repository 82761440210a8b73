#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/islands/Bridge.h"
#include "game/player/Player.h"
#include "tests/app/FreshInstallPlay.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

// The upgrade station played through the pointer: from a fresh install past its tutorial, carry
// bills from the first island's generator to the station, buy a speed level on the panel, walk
// off, and find the level again after a relaunch.
class UpgradePlayTest : public FreshInstallPlay {
protected:
    static constexpr const char* kZone = "Islands/Island 0/UpgradeZone";
    static constexpr const char* kSheet = "Canvas/UpgradePanel/Sheet";
    static constexpr const char* kSpeed = "Canvas/UpgradePanel/Sheet/Buttons/Speed";

    // A first launch writes the save file; then the tutorial is marked done, the first island's
    // generator grows a bill every 0.2 s and `edit` changes the record further.
    void PrepareTheDataFolder(const std::function<void(nlohmann::ordered_json&)>& edit = {}) {
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.WaitForTheGame());
        play.Quit();
        nlohmann::json settings = play.SavedSettings();
        settings["tutorialCounter"] = 4;
        engine::TextFile::Write(temp.Path() / "settings.json", settings.dump());
        nlohmann::ordered_json record = play.SavedRecord();
        record["moneySpawnRate"][0] = 0.2;
        if (edit) {
            edit(record);
        }
        ASSERT_TRUE(play.WriteSavedRecord(record));
    }
    bool SheetShown() { return Get(kSheet).ActiveSelf(); }
    float SheetHeight() { return Get(kSheet).GetTransform().Position().y; }
};

TEST_F(UpgradePlayTest, ASpeedLevelBoughtAtTheStationMakesTheCharacterFasterAndOutlivesARelaunch) {
    ASSERT_NO_FATAL_FAILURE(PrepareTheDataFolder());
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    EXPECT_FALSE(SheetShown());
    ASSERT_TRUE(CollectAtTheGenerator(24));

    // Round the generator's cabinet, which stands between the pile and the station.
    const engine::Vec3 zone = PositionOf(kZone);
    ASSERT_TRUE(play.WalkTo(PositionOf(kGeneratorLabel) + engine::Vec3(2.8f, 0.0f, 3.0f)));
    ASSERT_TRUE(play.WalkTo(zone));
    ASSERT_TRUE(play.RunUntil([&] { return SheetShown(); }, 0.6)) << "the panel opens after half a second";
    play.StandFor(1.1);
    EXPECT_FLOAT_EQ(SheetHeight(), 0.0f) << "and rests at the bottom of the screen";
    EXPECT_EQ(play.TextAt(std::string(kSpeed) + "/Level"), "Lv.1");
    EXPECT_EQ(play.TextAt(std::string(kSpeed) + "/Price"), "20");

    const int carried = play.CarriedCount();
    ASSERT_TRUE(play.Tap(kSpeed));
    play.RunFor(0.1);
    EXPECT_EQ(play.CarriedCount(), carried - 20);
    EXPECT_EQ(play.TextAt(std::string(kSpeed) + "/Level"), "Lv.2");
    EXPECT_EQ(play.TextAt(std::string(kSpeed) + "/Price"), "50");
    EXPECT_FLOAT_EQ(Player::instance->Speed(), 6.3f);
    EXPECT_TRUE(play.AnalyticsSent("upgrade_made_to 1", 1));

    // Walking off slides the panel away; the walk starts on the screen above its buttons.
    ASSERT_TRUE(play.WalkTo(zone + engine::Vec3(0.0f, 0.0f, 4.0f)));
    ASSERT_TRUE(play.RunUntil([&] { return !SheetShown(); }, 1.2));
    EXPECT_FLOAT_EQ(SheetHeight(), -900.0f);

    play.Quit();
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    EXPECT_EQ(play.SavedRecord()["playerUpgradeLevels"], nlohmann::ordered_json::array({0, 1, 0}));
    EXPECT_FLOAT_EQ(Player::instance->Speed(), 6.3f);
    EXPECT_EQ(play.TextAt(std::string(kSpeed) + "/Level"), "Lv.2");
}

// The bridge to island 1 opened in play lets the sword go one level further at once: the panel's
// texts change when the bridge opens, not only when the panel is set up.
TEST_F(UpgradePlayTest, OpeningTheBridgeToIslandOneRaisesTheSwordsCapAtOnce) {
    static constexpr const char* kBridge = "Islands/Island 1/Bridge";
    static constexpr const char* kSwordPrice = "Canvas/UpgradePanel/Sheet/Buttons/Sword/Price";
    ASSERT_NO_FATAL_FAILURE(PrepareTheDataFolder([](nlohmann::ordered_json& record) {
        record["playerUpgradeLevels"][0] = 1;
        record["bridgeCosts"][1] = 5;
    }));
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    EXPECT_EQ(play.TextAt(kSwordPrice), "Unlock Next Island");
    ASSERT_TRUE(CollectAtTheGenerator(6));

    // Where the character stands to pay: on the shore in front of the closed bridge.
    ASSERT_TRUE(play.WalkTo(PositionOf(std::string(kBridge) + "/Label") + engine::Vec3(0.0f, 0.0f, 0.6f)));
    const Bridge* bridge = Get(kBridge).GetComponent<Bridge>();
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(play.RunUntil([&] { return bridge->isUnlocked; }, 3.0)) << "the bridge did not open";
    EXPECT_EQ(play.TextAt(kSwordPrice), "125");
    EXPECT_EQ(play.TextAt("Canvas/UpgradePanel/Sheet/Buttons/Sword/Level"), "Lv.2");
}

}  // namespace
}  // namespace stackfort::test
