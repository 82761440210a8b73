#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Key.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/islands/Bridge.h"
#include "game/player/Player.h"
#include "tests/app/FreshInstallPlay.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// From a fresh install to the third island, played through the pointer: the first tower on
// island 0 with the bills its generator holds, the bridge to island 1 paid and crossed, a tower
// on island 1, a speed level bought at the upgrade station back on island 0, and the bridge to
// island 2 paid and crossed. Past the first tower the development key that fills the carried
// column stands in for the minutes a player spends collecting; every bill still goes in one at a
// time at the pay points, and the islands' enemies come as they do in play.
class FreshInstallJourneyTest : public FreshInstallPlay {
protected:
    static constexpr const char* kZone = "Islands/Island 0/UpgradeZone";
    static constexpr const char* kSpeed = "Canvas/UpgradePanel/Sheet/Buttons/Speed";
    // In front of a closed bridge's label, in its trigger.
    static constexpr Vec3 kAtBridgeLabel{0.0f, 0.0f, 0.6f};
    static constexpr PlayDriver::Walk kLongWalk{0.35f, 40.0f};

    static std::string BridgeLabel(int island) {
        return "Islands/Island " + std::to_string(island) + "/Bridge/Label";
    }
    Bridge& BridgeOf(int island) {
        return *Get("Islands/Island " + std::to_string(island) + "/Bridge").GetComponent<Bridge>();
    }
    // A point given in island `island`'s own coordinates, in the world.
    Vec3 OnIsland(int island, Vec3 local) {
        return PositionOf("Islands/Island " + std::to_string(island)) + local;
    }
    ::testing::AssertionResult WalkVia(std::initializer_list<Vec3> points) {
        for (const Vec3& point : points) {
            if (auto walked = play.WalkTo(point, kLongWalk); !walked) {
                return walked;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Stands where it is, filling the carried column whenever it runs empty, until `paid` holds.
    ::testing::AssertionResult PayUntil(const std::function<bool()>& paid, double limit) {
        const double end = play.Time() + limit;
        while (!paid()) {
            if (play.Time() > end) {
                return ::testing::AssertionFailure()
                       << "still not paid after " << limit << " s, carrying " << play.CarriedCount();
            }
            if (play.CarriedCount() == 0) {
                play.PressKey(engine::Key::Space);
            }
            play.RunFor(0.25);
        }
        return ::testing::AssertionSuccess();
    }
    nlohmann::ordered_json Record() { return play.SavedRecord(); }
};

TEST_F(FreshInstallJourneyTest, FromAFreshInstallToTheThirdIslandWithTowersAndAnUpgrade) {
    ASSERT_NO_FATAL_FAILURE(BuildTheFirstTowerAndWatchTheBridge());
    EXPECT_GE(Record()["turretLevels0"][0], 1);

    // The bridge to island 1: 60 bills, more than one column holds.
    ASSERT_TRUE(play.WalkTo(PositionOf(BridgeLabel(1)) + kAtBridgeLabel, kLongWalk));
    ASSERT_TRUE(PayUntil([&] { return BridgeOf(1).isUnlocked; }, 60.0));
    play.StandFor(1.2);
    // Round island 1's generator cabinet, which stands on the way in.
    ASSERT_TRUE(WalkVia({OnIsland(1, {0.0f, 0.0f, -13.0f}), OnIsland(1, {-3.0f, 0.0f, -8.0f})}));
    nlohmann::ordered_json record = Record();
    EXPECT_EQ(record["lastIslandIndex"], 1);
    EXPECT_EQ(record["spawnersEnabled"][1], true);

    // A tower on island 1's first slot.
    const std::string slot = Get("Islands/Island 1/Slots").Child(0).Path() + "/Label";
    const int islandOneLevel = Record()["turretLevels1"][0];
    play.PressKey(engine::Key::Space);
    ASSERT_TRUE(WalkVia({OnIsland(1, {-3.0f, 0.0f, -1.0f}), PositionOf(slot)}));
    ASSERT_TRUE(PayUntil([&] { return Record()["turretLevels1"][0] > islandOneLevel; }, 30.0));

    // Back over the open bridge to the station on island 0, where a speed level is bought.
    play.PressKey(engine::Key::Space);
    ASSERT_TRUE(WalkVia({OnIsland(1, {-3.0f, 0.0f, -1.0f}), OnIsland(1, {-3.0f, 0.0f, -8.0f}),
                         OnIsland(1, {0.0f, 0.0f, -13.0f}), OnIsland(0, {0.0f, 0.0f, 10.0f}),
                         PositionOf(kGeneratorLabel) + Vec3(2.8f, 0.0f, 3.0f), PositionOf(kZone)}));
    ASSERT_TRUE(play.RunUntil([&] { return Get("Canvas/UpgradePanel/Sheet").ActiveSelf(); }, 1.0));
    play.StandFor(1.1);
    const float speed = Player::instance->Speed();
    ASSERT_TRUE(play.Tap(kSpeed));
    play.RunFor(0.2);
    EXPECT_EQ(Record()["playerUpgradeLevels"][1], 1);
    EXPECT_GT(Player::instance->Speed(), speed);

    // The bridge to island 2: 150 bills, across island 1.
    ASSERT_TRUE(WalkVia({PositionOf(kGeneratorLabel) + Vec3(2.8f, 0.0f, 3.0f),
                         OnIsland(0, {0.0f, 0.0f, 10.0f}), OnIsland(1, {0.0f, 0.0f, -13.0f}),
                         OnIsland(1, {-3.0f, 0.0f, -8.0f}), OnIsland(1, {-3.0f, 0.0f, -1.0f}),
                         OnIsland(1, {0.0f, 0.0f, 1.0f}), PositionOf(BridgeLabel(2)) + kAtBridgeLabel}));
    ASSERT_TRUE(PayUntil([&] { return BridgeOf(2).isUnlocked; }, 90.0));
    play.StandFor(1.2);
    ASSERT_TRUE(WalkVia({OnIsland(2, {0.0f, 0.0f, -13.0f}), OnIsland(2, {-3.0f, 0.0f, -8.0f})}));
    record = Record();
    EXPECT_EQ(record["lastIslandIndex"], 2);
    EXPECT_EQ(record["bridgeUnlocked"][2], true);
    EXPECT_EQ(record["spawnersEnabled"][2], true);
    EXPECT_TRUE(play.AnalyticsSent("bridge_unlocked", 1));
    EXPECT_TRUE(play.AnalyticsSent("bridge_unlocked", 2));

    // A relaunch starts on island 2 with everything kept.
    play.Quit();
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    EXPECT_LT(PlayDriver::GroundDistance(play.PlayerPosition(), OnIsland(2, {0.0f, 0.0f, 0.0f})), 12.0f);
    record = Record();
    EXPECT_GE(record["turretLevels0"][0], 1);
    EXPECT_GT(record["turretLevels1"][0], islandOneLevel);
    EXPECT_EQ(record["playerUpgradeLevels"][1], 1);
}

}  // namespace
}  // namespace stackfort::test
