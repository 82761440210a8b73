#include "game/islands/TestingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/CarriedBills.h"
#include "game/islands/IslandUpgradeOffer.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/islands/IslandWorld.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

// A carried stack that counts what is paid out of it.
class CountedBills final : public CarriedBills {
public:
    CountedBills() = default;
    CountedBills(const CountedBills&) = delete;
    CountedBills& operator=(const CountedBills&) = delete;
    virtual ~CountedBills() = default;
    int carried = 0;
    bool CanDestack() const override { return carried > 0; }
    void Destack(engine::Vec3 /*worldTarget*/) override { carried = carried > 0 ? carried - 1 : 0; }
};

// The upgrade panel's side of an opening: how often it was asked to refresh.
class CountedOffer final : public IslandUpgradeOffer {
public:
    CountedOffer() = default;
    CountedOffer(const CountedOffer&) = delete;
    CountedOffer& operator=(const CountedOffer&) = delete;
    virtual ~CountedOffer() = default;
    int refreshes = 0;
    void SetValues() override { ++refreshes; }
};

const std::vector<int> kSixIslandChain{3, 4, 4, 4, 4, 4};

// The six islands of the game with the remote settings of a file in the data folder and the
// unlock rule, on the shipped default record (island 0's bridge open, island 1's costs 60).
class TestingManagerTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        GameAssetRoot::RegisterComponents();
        std::filesystem::create_directories(DataDir());
        DataController::gameData = SaveGameMembers::DeepCopy(Defaults());
        CarriedBills::current = &bills;
        IslandUpgradeOffer::live = &offer;
    }
    void TearDown() override {
        world.reset();
        CarriedBills::current = nullptr;
        IslandUpgradeOffer::live = nullptr;
        SaveFixture::TearDown();
    }

    void WriteRemote(const std::string& json) {
        engine::TextFile::Write(DataDir() / "remote-config.json", json);
    }
    void WriteRule(const std::string& name, bool on = true) {
        WriteRemote(R"({"islandUnlockType": ")" + name + R"(", "islandUnlockDependencyActive": ")" +
                    (on ? "true" : "false") + R"("})");
    }

    // A scene load: the world is taken in and its first frame sets it up.
    void Open() {
        world = std::make_unique<IslandWorld>(IslandWorld::Chain(kSixIslandChain));
        world->GetWorld().CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
        rule = &world->GetWorld().CreateObject("TestingManager").AddComponent<TestingManager>();
        world->Step();
    }
    // The game started again on what the save file holds.
    void Restart() {
        DataController::WaitForSaves();
        SaveGameData saved = Saved();
        world.reset();
        DataController::gameData = std::move(saved);
        Open();
    }
    SaveGameData Saved() {
        DataController::WaitForSaves();
        auto decoded = SaveGameCodec::Decode(ReadSaveFile());
        EXPECT_TRUE(decoded) << "the save file does not decode";
        return decoded ? *decoded : SaveGameData{};
    }

    Bridge& BridgeOf(std::size_t island) { return world->BridgeOf(island); }
    std::string Main(std::size_t island) { return BridgeOf(island).Canvas()->MainText()->GetText(); }
    std::string Info(std::size_t island) {
        const engine::Text* info = BridgeOf(island).Canvas()->InfoText();
        return info->Object().ActiveSelf() ? info->GetText() : "(hidden)";
    }
    // Interaction ticks at a bridge; the bills it took.
    int Pay(std::size_t island, int ticks) {
        const int before = bills.carried;
        for (int i = 0; i < ticks; ++i) {
            BridgeOf(island).HandleTriggerStay();
        }
        return before - bills.carried;
    }

    CountedBills bills;
    CountedOffer offer;
    std::unique_ptr<IslandWorld> world;
    TestingManager* rule = nullptr;
};

struct CountingRule {
    const char* remoteName;  // as the remote file spells it
    const char* counted;     // what the rule counts
    const char* other;       // a report of the other counting rule
    const char* mode;
};

std::ostream& operator<<(std::ostream& out, const CountingRule& c) {
    return out << c.remoteName;
}

class CountingRuleTest : public TestingManagerTest, public ::testing::WithParamInterface<CountingRule> {};

// One bridge opened (V = M = 2): the target is 2. The first event shows 1/2 and is saved; a
// report of the other rule changes nothing; the second releases the bridge, which shows its price
// and "Unlock" and is recorded as affordable; later events change nothing.
TEST_P(CountingRuleTest, CountsItsOwnEventsAndReleasesTheBridgeExactlyAtTheTarget) {
    const CountingRule& c = GetParam();
    WriteRule(c.remoteName);
    Open();
    EXPECT_EQ(Main(1), "0/2");
    EXPECT_EQ(Info(1), c.mode);
    EXPECT_FLOAT_EQ(rule->BridgeTarget(), 2.0f);

    rule->BridgeOpenerDecisionMaker(c.counted);
    EXPECT_EQ(Main(1), "1/2");
    EXPECT_EQ(Info(1), c.mode);
    EXPECT_FLOAT_EQ(Saved().mainCounter, 1.0f);
    EXPECT_FALSE(Saved().bridgeAffordable);
    rule->BridgeOpenerDecisionMaker(c.other);
    rule->BridgeOpenerDecisionMaker(TestingManager::kTimeBased);
    EXPECT_EQ(Main(1), "1/2");
    EXPECT_FALSE(BridgeOf(1).affordable);

    rule->BridgeOpenerDecisionMaker(c.counted);
    EXPECT_TRUE(BridgeOf(1).affordable);
    EXPECT_EQ(Main(1), "60$");
    EXPECT_EQ(Info(1), "Unlock");
    const SaveGameData released = Saved();
    EXPECT_TRUE(released.bridgeAffordable);
    EXPECT_FLOAT_EQ(released.mainCounter, 0.0f) << "the count starts again for the next bridge";

    rule->BridgeOpenerDecisionMaker(c.counted);
    EXPECT_FLOAT_EQ(Saved().mainCounter, 0.0f);
    EXPECT_EQ(Main(1), "60$");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CountingRuleTest,
    ::testing::Values(CountingRule{"killbased", "killbased", "towerbased", "Kill Enemy"},
                      CountingRule{"KillBased", "killbased", "towerbased", "Kill Enemy"},
                      CountingRule{"towerbased", "towerbased", "killbased", "Upgrade Towers"},
                      CountingRule{"TOWERBASED", "towerbased", "killbased", "Upgrade Towers"}));

// Held back, the bridge takes nothing; released, it takes a bill a tick; its last bill opens it
// and the count starts again for the next bridge, whose target has grown by M.
TEST_F(TestingManagerTest, AHeldBackBridgeTakesNothingUntilReleasedThenTheNextBridgeCountsToAHigherTarget) {
    WriteRemote(R"({"islandUnlockType": "killbased", "islandUnlockDependencyActive": "true",
                    "bridgeUnlockValue": "1", "bridgeUnlockMul": "3"})");
    (*DataController::gameData.bridgeCosts)[1] = 3;
    Open();
    bills.carried = 10;
    EXPECT_EQ(Main(1), "0/1");
    EXPECT_EQ(Pay(1, 5), 0);
    EXPECT_EQ(Main(1), "0/1");

    rule->BridgeOpenerDecisionMaker("killbased");
    EXPECT_EQ(Main(1), "3$");
    EXPECT_EQ(Pay(1, 2), 2);
    EXPECT_EQ(Main(1), "1$");
    EXPECT_EQ(offer.refreshes, 0);
    EXPECT_EQ(Pay(1, 4), 1) << "an open bridge takes no more";
    EXPECT_TRUE(BridgeOf(1).isUnlocked);
    EXPECT_EQ(offer.refreshes, 1) << "the upgrade offer follows the bridges opened";

    // U = 2 now: 1 + 3 * (2 - 1).
    EXPECT_FLOAT_EQ(rule->BridgeTarget(), 4.0f);
    EXPECT_EQ(Main(2), "0/4");
    EXPECT_EQ(Info(2), "Kill Enemy");
    EXPECT_FALSE(Saved().bridgeAffordable);
    EXPECT_EQ(Pay(2, 3), 0);
    for (int kill = 1; kill <= 3; ++kill) {
        rule->BridgeOpenerDecisionMaker("killbased");
        EXPECT_EQ(Main(2), std::to_string(kill) + "/4");
    }
    rule->BridgeOpenerDecisionMaker("killbased");
    EXPECT_EQ(Main(2), std::to_string((*DataController::gameData.bridgeCosts)[2]) + "$");
    EXPECT_EQ(Pay(2, 1), 1);
}

// A countdown's seconds left in the record when the remote rule changed to a counting one are no
// count of kills: counting starts at 0 instead of releasing the bridge at the first kill.
TEST_F(TestingManagerTest, ACountdownLeftByAnotherRuleIsNotTakenAsACount) {
    DataController::gameData.mainCounter = 120.0f;
    DataController::gameData.timerStarted = true;
    WriteRule("killbased");
    Open();
    EXPECT_EQ(Main(1), "0/2");
    rule->BridgeOpenerDecisionMaker("killbased");
    EXPECT_EQ(Main(1), "1/2");
    EXPECT_FALSE(BridgeOf(1).affordable);
}

// A restart restores the count, and a release: the bridge shows its price and takes money.
TEST_F(TestingManagerTest, ARestartKeepsTheCountAndTheRelease) {
    WriteRule("towerbased");
    Open();
    rule->BridgeOpenerDecisionMaker("towerbased");
    Restart();
    EXPECT_EQ(Main(1), "1/2");
    EXPECT_EQ(Info(1), "Upgrade Towers");
    rule->BridgeOpenerDecisionMaker("towerbased");
    Restart();
    EXPECT_TRUE(BridgeOf(1).affordable);
    EXPECT_EQ(Main(1), "60$");
    EXPECT_EQ(Info(1), "Unlock");
    bills.carried = 1;
    EXPECT_EQ(Pay(1, 1), 1);
}

// T = 2 minutes: the countdown starts at 120 s and reads 2:0, then 1:59 a frame later; each
// frame's second is in the save file, a restart mid-countdown resumes from it, and the bridge is
// released on the frame the countdown reaches -0.1 s.
TEST_F(TestingManagerTest, TheCountdownIsSavedEveryFrameResumesAfterARestartAndReleasesAtItsEnd) {
    WriteRule("TimeBased");
    Open();
    EXPECT_EQ(Info(1), "Cooldown");
    const float start = rule->BridgeCounter();
    EXPECT_NEAR(start, 120.0f, 0.02f);
    EXPECT_TRUE(Saved().timerStarted);
    world->Step();
    EXPECT_EQ(Main(1), "1:59");
    for (int frame = 0; frame < 59; ++frame) {
        world->Step();
    }
    const float saved = Saved().mainCounter;
    EXPECT_NEAR(saved, rule->BridgeCounter(), 1e-4f) << "the last frame's count is in the file";
    EXPECT_NEAR(saved, start - 1.0f, 0.05f);

    Restart();
    EXPECT_NEAR(rule->BridgeCounter(), saved - 1.0f / 60.0f, 0.02f) << "resumed, not started again";
    EXPECT_EQ(Main(1), "1:58");
    EXPECT_FALSE(BridgeOf(1).affordable);
    int frames = 0;
    while (!BridgeOf(1).affordable && frames < 120 * 60) {
        world->Step();
        ++frames;
    }
    // From about 119 s down to -0.1 s.
    EXPECT_NEAR(frames, std::ceil((saved + 0.1f) * 60.0f), 3.0);
    EXPECT_EQ(Main(1), "60$");
    const SaveGameData released = Saved();
    EXPECT_TRUE(released.bridgeAffordable);
    EXPECT_FALSE(released.timerStarted);
    EXPECT_NEAR(released.mainCounter, 120.0f, 1e-3f);
}

TEST_F(TestingManagerTest, TheCountdownTextShowsWholeMinutesAndSeconds) {
    WriteRule("timebased");
    Open();
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{120.0f, "2:0"}, Case{119.99f, "1:59"}, Case{65.0f, "1:5"}, Case{59.5f, "0:59"},
                          Case{0.05f, "0:0"}, Case{-0.05f, "0:0"}}) {
        DataController::gameData.mainCounter = c.seconds;
        rule->GetData();
        EXPECT_EQ(rule->BridgeText(), c.text) << c.seconds;
    }
}

// With the switch off nothing is counted, no countdown saves, and every closed bridge shows its
// price and "Unlock" and takes money at once, whichever comes next.
TEST_F(TestingManagerTest, WithTheSwitchOffEveryBridgeIsPayableAtOnce) {
    for (const char* name : {"killbased", "timebased"}) {
        SCOPED_TRACE(name);
        WriteRule(name, false);
        Open();
        for (std::size_t island = 1; island < kSixIslandChain.size(); ++island) {
            EXPECT_EQ(Main(island), std::to_string((*DataController::gameData.bridgeCosts)[island]) + "$");
            EXPECT_EQ(Info(island), "Unlock");
        }
        rule->BridgeOpenerDecisionMaker(name);
        for (int frame = 0; frame < 30; ++frame) {
            world->Step();
        }
        EXPECT_FLOAT_EQ(DataController::gameData.mainCounter, rule->BridgeCounter());
        EXPECT_FALSE(DataController::gameData.bridgeAffordable);
        bills.carried = 2;
        EXPECT_EQ(Pay(4, 1), 1);
        EXPECT_EQ(Pay(1, 1), 1);
        world.reset();
    }
}

// Once the last bridge is open there is no bridge to count for: nothing changes or is saved.
TEST_F(TestingManagerTest, AfterTheLastBridgeTheRuleHasNothingToCount) {
    WriteRule("killbased");
    *DataController::gameData.bridgeUnlocked = std::vector<bool>(6, true);
    DataController::gameData.bridgeAffordable = true;
    Open();
    DataController::WaitForSaves();
    const auto before = ReadSaveFile();
    rule->NewIslandUnlocked();
    rule->BridgeOpenerDecisionMaker("killbased");
    EXPECT_TRUE(rule->Affordable());
    DataController::WaitForSaves();
    EXPECT_EQ(ReadSaveFile(), before);
}

}  // namespace
}  // namespace stackfort::test
