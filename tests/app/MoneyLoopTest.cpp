#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "tests/app/FreshInstallPlay.h"
#include "tests/app/PlayDriver.h"

namespace stackfort::test {
namespace {

// The money loop on the first island, played from a fresh install through the pointer: collect
// the bills the generator holds, pay them into the first tower slot, and find every bill paid
// again after a relaunch.
constexpr const char* kNextBridge = "Islands/Island 1/Bridge";
constexpr const char* kCoinText = "Canvas/UpperPanel/Coins/CoinText";
constexpr const char* kLevelFill = "Canvas/UpperPanel/LevelBar/Fill";
constexpr int kCapacity = 35;

std::string Carried(int count) {
    return std::to_string(count) + "/" + std::to_string(kCapacity);
}

class MoneyLoopTest : public FreshInstallPlay {};

TEST_F(MoneyLoopTest, AFreshInstallCollectsThePriceOfTheFirstTowerAtTheDispatchersCadence) {
    ASSERT_NO_FATAL_FAILURE(LaunchAndStart());
    EXPECT_EQ(play.TextAt(kTutorialMessage), "Collect Money");
    EXPECT_TRUE(Get(kTutorialMessage).ActiveInHierarchy());
    EXPECT_EQ(PileCount(), firstPrice) << "the pile holds the first tower's price";
    EXPECT_TRUE(play.TextAt(std::string(kGeneratorLabel) + "/Canvas/Info")
                    .starts_with(std::to_string(firstPrice) + "/"));
    EXPECT_EQ(play.TextAt(kCoinText), Carried(0));

    // Frame by frame: when the label's progress starts to fill, and each bill as it comes.
    double fillStarted = -1.0;
    struct Bill {
        double time;
        int tutorialCounter;
        std::string message;
        std::string hud;
    };
    std::vector<Bill> bills;
    play.OnEveryFrame([&] {
        if (fillStarted < 0.0 && FillOf(kGeneratorLabel) > 0.0f) {
            fillStarted = play.Time();
        }
        while (static_cast<int>(bills.size()) < play.CarriedCount()) {
            bills.push_back({play.Time(), GameManager::TutorialCounter(), play.TextAt(kTutorialMessage),
                             play.TextAt(kCoinText)});
        }
    });
    ASSERT_TRUE(CollectAtTheGenerator(firstPrice));
    ASSERT_EQ(static_cast<int>(bills.size()), firstPrice) << "one bill a tick, never two";
    ASSERT_GE(fillStarted, 0.0);

    // 0.75 s of physics steps in the trigger before the first bill, then a bill on the first step
    // at which 0.05 s have gathered; frames sample that to within a frame.
    const double step = play.World().GetClock().FixedDeltaTime();
    const double firstAfter = (std::ceil(0.75 / step - 1e-6) - 1) * step;
    const double interval = std::ceil(0.05 / step - 1e-6) * step;
    EXPECT_NEAR(bills.front().time - fillStarted, firstAfter, PlayDriver::kFrameTime * 1.5);
    EXPECT_NEAR((bills.back().time - bills.front().time) / (firstPrice - 1), interval,
                PlayDriver::kFrameTime / (firstPrice - 1) + 1e-6);
    for (int n = 1; n <= firstPrice; ++n) {
        const Bill& bill = bills[n - 1];
        EXPECT_EQ(bill.hud, Carried(n)) << "bill " << n;
        // The bill that reaches the price, not one before, hands over to the first slot.
        EXPECT_EQ(bill.tutorialCounter, n < firstPrice ? 0 : 1) << "bill " << n;
        EXPECT_EQ(bill.message == "Build Tower", n == firstPrice) << "bill " << n << ": " << bill.message;
    }
    EXPECT_EQ(PileCount(), 0);
    EXPECT_EQ(SavedTutorialCounter(), 1);

    // The guide move: the camera's point goes to the first slot's label and comes back.
    const std::string firstLabel = FirstSlot() + "/Label";
    play.RunFor(1.6);
    EXPECT_LT(GuideDistanceTo(firstLabel), 0.1f);
    EXPECT_EQ(LevelManager::gameState, GameState::TutorialPlaying);
    play.RunFor(1.6);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    EXPECT_LT(glm::length(Player::instance->cameraFollower->LocalPosition()), 1e-3f);
    EXPECT_EQ(SavedTutorialCounter(), 1) << "only the guide to the bridge moves it on when it returns";
}

TEST_F(MoneyLoopTest, BillByBillTheFirstSlotBuildsItsTowerAndTheTutorialMovesToTheBridge) {
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstPrice());
    const std::string slot = FirstSlot();
    const std::string label = slot + "/Label";
    EXPECT_EQ(play.TextAt(label + "/Canvas/Price"), std::to_string(firstPrice) + "$");
    const nlohmann::ordered_json before = play.SavedRecord();
    const int increase = before["turretIncreases0"][0];

    // Every bill is booked and saved as it leaves the column.
    struct Paid {
        std::string price;
        int savedCost;
        int savedLevel;
    };
    std::vector<Paid> paid;
    play.OnEveryFrame([&] {
        while (static_cast<int>(paid.size()) < firstPrice - play.CarriedCount()) {
            const nlohmann::ordered_json saved = play.SavedRecord();
            paid.push_back(
                {play.TextAt(label + "/Canvas/Price"), saved["turretCosts0"][0], saved["turretLevels0"][0]});
        }
    });
    ASSERT_TRUE(play.WalkTo(PositionOf(label)));
    ASSERT_TRUE(play.RunUntil([&] { return play.CarriedCount() == 0; }, 3.0));
    play.OnEveryFrame({});
    ASSERT_EQ(static_cast<int>(paid.size()), firstPrice);
    for (int n = 1; n < firstPrice; ++n) {
        const int remaining = firstPrice - n;
        EXPECT_EQ(paid[n - 1].price, std::to_string(remaining) + "$") << "bill " << n;
        EXPECT_EQ(paid[n - 1].savedCost, remaining) << "bill " << n;
        EXPECT_EQ(paid[n - 1].savedLevel, 0) << "bill " << n;
    }
    // The last bill builds the tower: the level and the next price (the base and one increase)
    // are on disk at once, with the experience it earned.
    const int nextPrice = firstPrice + increase;
    EXPECT_EQ(paid.back().savedLevel, 1);
    EXPECT_EQ(paid.back().savedCost, nextPrice);
    EXPECT_EQ(paid.back().price, std::to_string(nextPrice) + "$");
    EXPECT_EQ(play.TextAt(label + "/Canvas/Info"), "Upgrade");
    EXPECT_TRUE(play.AnalyticsSent("turret_upgraded_to", 1));
    const float experience = play.SavedRecord()["exp"];
    EXPECT_GT(experience, before["exp"].get<float>());
    const engine::SceneObject& skins = Get(slot).Child(1);
    EXPECT_FALSE(skins.Child(0).ActiveSelf()) << "the empty slot is gone";
    EXPECT_TRUE(skins.Child(1).ActiveSelf()) << "the level 1 tower stands";

    // On to the next island: the hint, the guide to the bridge, and step 3 once it is back.
    EXPECT_EQ(play.TextAt(kTutorialMessage), "Unlock New Island");
    EXPECT_EQ(SavedTutorialCounter(), 2);
    const std::string bridgeTarget = Get(kNextBridge).Child(0).Path();
    play.RunFor(1.6);
    EXPECT_EQ(LevelManager::gameState, GameState::TutorialPlaying);
    EXPECT_LT(GuideDistanceTo(bridgeTarget), 0.1f);
    const auto* levelFill = Get(kLevelFill).GetComponent<engine::Image>();
    ASSERT_NE(levelFill, nullptr);
    EXPECT_NEAR(levelFill->FillAmount(), experience, 1e-4f) << "the level bar shows the experience";
    EXPECT_EQ(SavedTutorialCounter(), 2);
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::Normal; }, 2.5));
    EXPECT_EQ(SavedTutorialCounter(), 3);
}

TEST_F(MoneyLoopTest, EveryPaidBillSurvivesARelaunch) {
    ASSERT_NO_FATAL_FAILURE(CollectTheFirstPrice());
    const std::string label = FirstSlot() + "/Label";
    // Stopped in the middle of the payment, with a little of the price left, which the
    // generator soon makes after the relaunch: the column then holds as many bills as are left.
    const int remaining = 3;
    ASSERT_TRUE(play.WalkTo(PositionOf(label)));
    ASSERT_TRUE(play.RunUntil([&] { return play.CarriedCount() == remaining; }, 2.0));
    play.Quit();
    ASSERT_EQ(play.SavedRecord()["turretCosts0"][0], remaining);

    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    EXPECT_EQ(play.TextAt(label + "/Canvas/Price"), std::to_string(remaining) + "$");
    EXPECT_NE(play.TextAt(kTutorialMessage), "Collect Money") << "the tutorial is past its first step";
    EXPECT_EQ(play.CarriedCount(), 0) << "carried bills are not saved";
    EXPECT_EQ(play.TextAt(kCoinText), Carried(0));

    // The generator produces from the start now; the tower takes exactly what was left to pay.
    ASSERT_TRUE(play.RunUntil([&] { return PileCount() >= remaining; }, 20.0));
    ASSERT_TRUE(CollectAtTheGenerator(remaining));
    const int carried = play.CarriedCount();
    int paidForTheTower = -1;
    play.OnEveryFrame([&] {
        if (paidForTheTower < 0 && play.SavedRecord()["turretLevels0"][0] == 1) {
            paidForTheTower = carried - play.CarriedCount();
        }
    });
    ASSERT_TRUE(play.WalkTo(PositionOf(label)));
    ASSERT_TRUE(play.RunUntil([&] { return paidForTheTower >= 0; }, 2.0));
    EXPECT_EQ(paidForTheTower, remaining);
}

// A relaunch reads the island reached last from the save file and starts the character beside
// that island's generator.
TEST_F(MoneyLoopTest, TheCharacterStartsBesideTheGeneratorOfTheIslandReachedLast) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    play.Quit();
    nlohmann::ordered_json record = play.SavedRecord();
    record["lastIslandIndex"] = 2;
    ASSERT_TRUE(play.WriteSavedRecord(record));

    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    const engine::Vec3 expected = PositionOf("Islands/Island 2/Generator") + engine::Vec3(-3, 0, 5);
    EXPECT_LT(PlayDriver::GroundDistance(play.PlayerPosition(), expected), 0.01f);
    EXPECT_NEAR(play.PlayerPosition().y, expected.y, 0.2f);
}

}  // namespace
}  // namespace stackfort::test
