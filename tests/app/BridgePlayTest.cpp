#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/defence/EnemySpawner.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandGenerator.h"
#include "tests/app/FreshInstallPlay.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

constexpr const char* kBridge = "Islands/Island 1/Bridge";
constexpr const char* kLabel = "Islands/Island 1/Bridge/Label";
constexpr const char* kPrice = "Islands/Island 1/Bridge/Label/Canvas/Price";
constexpr const char* kInfo = "Islands/Island 1/Bridge/Label/Canvas/Info";
// Where the character stands to pay: on the shore in front of the closed bridge, in the label's
// trigger.
constexpr Vec3 kAtBridgeLabel{0.0f, 0.0f, 0.6f};
// On island 1, past the bridge (the island's centre is 34 units on).
constexpr Vec3 kOnIslandOne{-3.0f, 0.0f, 27.0f};

// The bridge of island 1 played through the pointer, on a record prepared through the save
// commands: the tutorial over, and island 0's generator quick enough to collect a price.
class BridgePlayTest : public FreshInstallPlay {
protected:
    void Start(int bridgePrice, const std::string& remote = "") {
        Start([&](nlohmann::ordered_json& record) { record["bridgeCosts"][1] = bridgePrice; }, remote);
    }
    void Start(const std::function<void(nlohmann::ordered_json&)>& edit, const std::string& remote = "") {
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.WaitForTheGame());
        play.Quit();
        nlohmann::ordered_json record = play.SavedRecord();
        edit(record);
        record["moneySpawnRate"][0] = 0.05;
        record["maxMoneyStack"][0] = 60;
        ASSERT_TRUE(play.WriteSavedRecord(record));
        nlohmann::json settings = play.SavedSettings();
        settings["tutorialCounter"] = 4;
        engine::TextFile::Write(temp.Path() / "settings.json", settings.dump());
        if (!remote.empty()) {
            engine::TextFile::Write(temp.Path() / "remote-config.json", remote);
        }
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.StartRun());
    }
    Bridge& TheBridge() { return *Get(kBridge).GetComponent<Bridge>(); }
    // The angle of the moving part of the bridge's segments farthest from rest, in degrees.
    float WidestLeaf() {
        float widest = 0.0f;
        for (const BridgeMeshes* segment : TheBridge().bridgeMeshes) {
            for (std::size_t part = 0; part < 2; ++part) {
                const engine::Quat rotation = segment->Object().Child(part).GetTransform().LocalRotation();
                widest = std::max(widest, engine::AngleBetween(rotation, engine::IdentityQuat()));
            }
        }
        return widest;
    }
    static Vec3 IslandOrigin(std::size_t island) {
        return EnvironmentController::instance->_areas.at(island)->Object().GetTransform().Position();
    }
    static bool SpawnersOn(std::size_t island) {
        const auto spawners = EnvironmentController::instance->_areas.at(island)
                                  ->Object()
                                  .GetComponentsInChildren<EnemySpawner>();
        const auto* generator = EnvironmentController::instance->_areas.at(island)
                                    ->Object()
                                    .GetComponentInChildren<MoneySpawner>();
        return !spawners.empty() && generator != nullptr && generator->canISpawn &&
               std::all_of(spawners.begin(), spawners.end(),
                           [](const EnemySpawner* s) { return s->canISpawn; });
    }
};

// Price 40: standing at the bridge with 15 bills pays all 15, and it then asks 25$, also after a
// relaunch.
TEST_F(BridgePlayTest, APartPaymentIsKeptAcrossARelaunch) {
    ASSERT_NO_FATAL_FAILURE(Start(40));
    EXPECT_EQ(play.TextAt(kPrice), "40$");
    EXPECT_EQ(play.TextAt(kInfo), "Unlock");
    ASSERT_TRUE(CollectAtTheGenerator(15));
    ASSERT_TRUE(play.WalkTo(PositionOf(kLabel) + kAtBridgeLabel));
    // The generator may have served a few more on the way out.
    const int carried = play.CarriedCount();
    ASSERT_GE(carried, 15);
    ASSERT_LT(carried, 40);
    ASSERT_TRUE(play.RunUntil([&] { return play.CarriedCount() == 0; }, 3.0))
        << "still carrying " << play.CarriedCount();
    play.StandFor(1.0);
    const std::string left = std::to_string(40 - carried) + "$";
    EXPECT_EQ(play.TextAt(kPrice), left);
    EXPECT_EQ(play.SavedRecord()["bridgeCosts"][1], 40 - carried);
    EXPECT_FALSE(TheBridge().isUnlocked);

    play.Quit();
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    EXPECT_EQ(play.TextAt(kPrice), left);
    EXPECT_EQ(play.TextAt(kInfo), "Unlock");
}

// The last bill opens the bridge: the label goes, the leaves swing to rest within a second,
// "bridge_unlocked" is sent once with the island's index, and the record holds the bridge open at
// price 0. The character then walks across: island 1's spawners start and it becomes the island
// reached, where the next launch starts, with the bridge open at once and no event again.
TEST_F(BridgePlayTest, TheCharacterPaysTheBridgeOfIslandOneAndWalksAcross) {
    ASSERT_NO_FATAL_FAILURE(Start(12));
    EXPECT_GT(WidestLeaf(), 45.0f) << "a closed bridge's leaves are raised";
    ASSERT_TRUE(CollectAtTheGenerator(14));
    ASSERT_TRUE(play.WalkTo(PositionOf(kLabel) + kAtBridgeLabel));
    const int carried = play.CarriedCount();
    ASSERT_TRUE(play.RunUntil([&] { return TheBridge().isUnlocked; }, 3.0)) << play.TextAt(kPrice);
    const double openedAt = play.Time();
    EXPECT_FALSE(Get(kLabel).ActiveSelf());
    play.StandFor(0.5);
    EXPECT_GT(WidestLeaf(), 1.0f) << "the leaves swing, they do not jump";
    ASSERT_TRUE(play.RunUntil([&] { return WidestLeaf() < 0.01f; }, 1.0)) << WidestLeaf();
    EXPECT_LE(play.Time() - openedAt, 1.0 + 1e-6);
    EXPECT_EQ(play.CarriedCount(), carried - 12) << "the bridge took its price and no more";

    nlohmann::ordered_json record = play.SavedRecord();
    EXPECT_EQ(record["bridgeUnlocked"][1], true);
    EXPECT_EQ(record["bridgeCosts"][1], 0);
    EXPECT_EQ(record["spawnersEnabled"][1], false) << "not crossed yet";
    EXPECT_EQ(record["lastIslandIndex"], 0);
    int sent = 0;
    for (const nlohmann::json& event : play.AnalyticsEvents()) {
        sent += event.dump().find("bridge_unlocked") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(play.AnalyticsSent("bridge_unlocked", 1));

    EXPECT_FALSE(SpawnersOn(1));
    const Vec3 islandOne = EnvironmentController::instance->_areas.at(1)->Object().GetTransform().Position();
    ASSERT_TRUE(play.WalkTo(islandOne + kOnIslandOne - Vec3(0.0f, 0.0f, 34.0f)));
    EXPECT_TRUE(SpawnersOn(1));
    record = play.SavedRecord();
    EXPECT_EQ(record["spawnersEnabled"][1], true);
    EXPECT_EQ(record["lastIslandIndex"], 1);

    play.Quit();
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    const Vec3 generator = EnvironmentController::instance->_areas.at(1)->moneySpawner->GeneratorPosition();
    EXPECT_LT(PlayDriver::GroundDistance(play.PlayerPosition(), generator + Vec3(-3.0f, 0.0f, 5.0f)), 0.1f);
    EXPECT_FALSE(Get(kLabel).ActiveSelf());
    EXPECT_LT(WidestLeaf(), 0.01f);
    sent = 0;
    for (const nlohmann::json& event : play.AnalyticsEvents()) {
        sent += event.dump().find("bridge_unlocked") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);
}

// With every bridge open the character walks from island 0 to the last island: each island is
// reached across its bridge, and each first crossing starts that island's spawners and makes it the
// island reached. Walking back over the last bridge records the last island again.
TEST_F(BridgePlayTest, EveryIslandIsReachedAcrossItsOpenBridge) {
    ASSERT_NO_FATAL_FAILURE(Start([](nlohmann::ordered_json& record) {
        for (std::size_t i = 0; i < record["bridgeUnlocked"].size(); ++i) {
            record["bridgeUnlocked"][i] = true;
        }
    }));
    const std::size_t islands = EnvironmentController::instance->_areas.size();
    ASSERT_EQ(islands, 6u);
    // Local to an island: round its generator and between its slots to the next bridge.
    const Vec3 route[] = {{-3.0f, 0.0f, -9.0f},
                          {-3.0f, 0.0f, -1.0f},
                          {-0.75f, 0.0f, 1.0f},
                          {-0.75f, 0.0f, 12.0f},
                          {0.0f, 0.0f, 14.0f}};
    for (std::size_t island = 1; island < islands; ++island) {
        SCOPED_TRACE("to island " + std::to_string(island));
        for (const Vec3& step : route) {
            ASSERT_TRUE(play.WalkTo(IslandOrigin(island - 1) + step));
        }
        EXPECT_FALSE(SpawnersOn(island));
        ASSERT_TRUE(play.WalkTo(IslandOrigin(island) + Vec3(0.0f, 0.0f, -11.0f)));
        EXPECT_TRUE(SpawnersOn(island));
        const nlohmann::ordered_json record = play.SavedRecord();
        EXPECT_EQ(record["lastIslandIndex"], static_cast<int>(island));
        EXPECT_EQ(record["spawnersEnabled"][island], true);
    }
    ASSERT_TRUE(play.WalkTo(IslandOrigin(islands - 2) + Vec3(0.0f, 0.0f, 12.0f)));
    EXPECT_EQ(play.SavedRecord()["lastIslandIndex"], static_cast<int>(islands - 1));
}

// Under the tower rule with a target of 1, a fresh install's first tower releases the bridge: the
// label turns from the rule's count to the price, and the release is saved.
TEST_F(BridgePlayTest, TheFirstTowerBuiltReleasesTheBridgeUnderTheTowerRule) {
    engine::TextFile::Write(temp.Path() / "remote-config.json",
                            R"({"islandUnlockType": "towerbased", "islandUnlockDependencyActive": "true",
                                "bridgeUnlockValue": "1"})");
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstPrice());
    EXPECT_EQ(play.TextAt(kPrice), "0/1");
    EXPECT_EQ(play.TextAt(kInfo), "Upgrade Towers");
    EXPECT_EQ(play.SavedRecord()["bridgeAffordable"], false);
    ASSERT_TRUE(play.WalkTo(PositionOf(FirstSlot() + "/Label")));
    ASSERT_TRUE(play.RunUntil([&] { return play.TextAt(kPrice) == "60$"; }, 3.0)) << play.TextAt(kPrice);
    EXPECT_EQ(play.TextAt(kInfo), "Unlock");
    EXPECT_EQ(play.SavedRecord()["bridgeAffordable"], true);
}

// Held back by the kill rule, the bridge shows the rule's count and takes nothing, however long the
// character stands there. The earlier launches ran the default rule, the countdown, whose seconds
// are not taken as kills.
TEST_F(BridgePlayTest, AHeldBackBridgeShowsTheRuleAndTakesNothing) {
    ASSERT_NO_FATAL_FAILURE(
        Start(12, R"({"islandUnlockType": "KillBased", "islandUnlockDependencyActive": "true"})"));
    EXPECT_EQ(play.TextAt(kPrice), "0/2");
    EXPECT_EQ(play.TextAt(kInfo), "Kill Enemy");
    ASSERT_TRUE(CollectAtTheGenerator(5));
    ASSERT_TRUE(play.WalkTo(PositionOf(kLabel) + kAtBridgeLabel));
    const int carried = play.CarriedCount();
    play.StandFor(2.0);
    EXPECT_EQ(play.CarriedCount(), carried);
    EXPECT_EQ(FillOf(kLabel), 0.0f);
    EXPECT_EQ(play.SavedRecord()["bridgeCosts"][1], 12);
}

}  // namespace
}  // namespace stackfort::test
