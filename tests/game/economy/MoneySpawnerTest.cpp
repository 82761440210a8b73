/*
 * Steps a generator frame by frame and checks the bill it grows, the pile that bill flies into and
 * the hand-over to the carried stack. Production adds bills at the end of the pile and ticks take
 * them from the same end, so the grid cursor moves both ways and the info label follows the count.
 * Settings and game data are written before the generator is made, because the pre-fill is decided
 * at that moment. Rate and capacity come later, through SetProduction or StartProduction. Slot
 * positions are compared only after a transfer time has passed, when the flights have ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/core/DataController.h"
#include "game/economy/MoneyTransfer.h"
#include "tests/game/economy/GeneratorFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class MoneySpawnerTest : public GeneratorFixture {
protected:
    // The first island's generator with its pile pre-filled for the first tower (10 bills).
    MoneySpawner& PreFilled() {
        // This has to come before MakeGenerator: a counter of 0 together with island 0 is what
        // gives a pre-filled pile.
        settings.SetInt("tutorialCounter", 0);
        MoneySpawner& generator = MakeGenerator(0);
        // Lets the flights of the pre-filled bills end, so that tests find them resting in their
        // slots.
        Advance(MoneyTransfer::kTransferTime + 0.1);
        return generator;
    }
    int Carried() const { return static_cast<int>(holder->ChildCount()); }
    static Vec3 Local(const SceneObject* bill) {
        // A missing bill yields a position with negative coordinates. The expected slots have
        // none, so the comparison fails instead of dereferencing null.
        return bill != nullptr ? bill->GetTransform().LocalPosition() : Vec3(-1.0f);
    }
};

TEST_F(MoneySpawnerTest, ABillIsPlacedEveryRateSecondsUntilThePileIsFull) {
    MoneySpawner& generator = MakeGenerator();
    // The timer starts somewhere between 0 and 2, so the test reads it and derives the first
    // placement from it instead of assuming a fixed time.
    const float startTimer = generator.SpawnTimer();
    EXPECT_GE(startTimer, 0.0f);
    EXPECT_LE(startTimer, 2.0f);
    generator.SetProduction(2.0f, true, 3);
    std::vector<double> placedAt;
    double t = 0.0;
    // Twelve seconds leave room for more than three periods of 2 seconds, so a bill placed beyond
    // the capacity of 3 would be recorded too.
    for (; t < 12.0; t += kFrame) {
        const std::size_t before = generator.PileCount();
        world.Step(kFrame);
        if (generator.PileCount() != before) {
            // The bill appeared during the step that has just run, so its time is the end of that
            // frame.
            placedAt.push_back(t + kFrame);
        }
    }
    ASSERT_EQ(placedAt.size(), 3u) << "no more than the capacity";
    // With a start timer of 0.5, for example, the first bill is due after 1.5 seconds. The
    // tolerance of one and a half frames covers placements falling on frame ends.
    EXPECT_NEAR(placedAt[0], 2.0 - startTimer, 1.5 * kFrame) << "the first bill comes early";
    EXPECT_NEAR(placedAt[1] - placedAt[0], 2.0, 1.5 * kFrame);
    EXPECT_NEAR(placedAt[2] - placedAt[1], 2.0, 1.5 * kFrame);
    EXPECT_EQ(generator.GrowingBill(), nullptr) << "nothing grows on a full pile";
    EXPECT_EQ(Info(), "3/3");
    // The first bill was placed before it had grown: in the pile it has its own size all the same.
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3 size = generator.PileBill(i)->GetTransform().LossyScale();
        EXPECT_NEAR(size.x, 1.0f, 1e-4f) << "bill " << i;
        EXPECT_NEAR(size.y, 1.0f, 1e-4f) << "bill " << i;
    }

    // Taking a bill lets the next one grow, placed a whole period later.
    Ticks(1);
    ASSERT_EQ(generator.PileCount(), 2u);
    EXPECT_NE(generator.GrowingBill(), nullptr);
    int frames = 0;
    // The frame limit ends the loop when no bill arrives, and the check below then fails on the
    // time.
    while (generator.PileCount() == 2u && frames < 600) {
        world.Step(kFrame);
        ++frames;
    }
    // The tick that took the bill counts towards the period as well, hence the added kTick.
    EXPECT_NEAR(frames * kFrame + kTick, 2.0, 1.5 * kFrame);
}

TEST_F(MoneySpawnerTest, ABillGrowsAtTheSpawnPointOverTheRateThenFliesIntoItsSlot) {
    MoneySpawner& generator = MakeGenerator();
    generator.SetProduction(2.0f, true, 30);
    while (generator.PileCount() == 0u) {
        world.Step(kFrame);
    }
    // The bill just placed is no longer the growing one; this further frame lets its successor
    // appear.
    world.Step(kFrame);
    SceneObject* growing = generator.GrowingBill();
    ASSERT_NE(growing, nullptr) << "the next bill starts at once";
    EXPECT_EQ(growing->GetTransform().Parent(), &generator.SpawnPoint()->GetTransform());
    EXPECT_LT(
        glm::distance(growing->GetTransform().Position(), generator.SpawnPoint()->GetTransform().Position()),
        1e-5f);
    // One second is half of the 2 second rate, so linear growth gives half the size. The tolerance
    // takes up the frame already stepped.
    Advance(1.0);
    EXPECT_NEAR(growing->GetTransform().LossyScale().x, 0.5f, 0.02f) << "linear growth";
    while (generator.PileCount() == 1u) {
        world.Step(kFrame);
    }
    // The same object moves from the spawn point to the pile; no second bill is created for the
    // placement.
    EXPECT_EQ(generator.PileBill(1), growing);
    EXPECT_EQ(growing->GetTransform().Parent(), &generator.PileAnchor()->GetTransform());
    Advance(MoneyTransfer::kTransferTime + 0.1);
    EXPECT_EQ(Local(growing), Vec3(0.0f, 0.125f, 0.5f)) << "the second slot";
    EXPECT_NEAR(growing->GetTransform().LossyScale().x, 1.0f, 1e-4f) << "a placed bill keeps its own size";
    EXPECT_NEAR(growing->GetTransform().LossyScale().y, 1.0f, 1e-4f);
}

TEST_F(MoneySpawnerTest, ThePileFillsItsGridUnderTheAnchor) {
    MoneySpawner& generator = PreFilled();
    ASSERT_EQ(generator.PileCount(), 10u);
    const std::vector<std::pair<int, Vec3>> slots = {{1, {0, 0.125f, 0}},
                                                     {4, {0, 0.125f, 1.5f}},
                                                     {5, {1, 0.125f, 0}},
                                                     {9, {0, 0.375f, 0}},
                                                     {10, {0, 0.375f, 0.5f}}};
    // Bills count from 1 and PileBill from 0. Eight bills fill a layer, so bill 9 starts the
    // second one at height 0.375 and bill 10 lies one step of 0.5 further along z.
    for (const auto& [bill, position] : slots) {
        const SceneObject* placed = generator.PileBill(static_cast<std::size_t>(bill - 1));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetTransform().Parent(), &generator.PileAnchor()->GetTransform()) << bill;
        EXPECT_EQ(Local(placed), position) << "bill " << bill;
    }
}

struct PreFillCase {
    const char* name;
    int tutorialCounter;
    int island;
    std::size_t pile;
};

class PreFill : public MoneySpawnerTest, public ::testing::WithParamInterface<PreFillCase> {};

TEST_P(PreFill, OnlyTheFirstIslandBeforeTheTutorialStartsWithThePriceOfTheFirstTower) {
    const PreFillCase& c = GetParam();
    settings.SetInt("tutorialCounter", c.tutorialCounter);
    (*DataController::gameData.turretCosts0)[0] = 12;  // what is left of the first tower's price
    // The pile size is checked without stepping a frame, so the pre-fill must be complete when
    // MakeGenerator returns. On a fresh game it equals the 12 set as the first cost, and is
    // otherwise 0.
    MoneySpawner& generator = MakeGenerator(c.island);
    EXPECT_EQ(generator.PileCount(), c.pile);
    EXPECT_EQ(Info(), std::to_string(c.pile) + "/30")
        << "the authored capacity until the island hands its own";
}

INSTANTIATE_TEST_SUITE_P(Cases, PreFill,
                         ::testing::Values(PreFillCase{"FreshGame", 0, 0, 12},
                                           PreFillCase{"TutorialBegun", 1, 0, 0},
                                           PreFillCase{"SecondIsland", 0, 1, 0}),
                         [](const ::testing::TestParamInfo<PreFillCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(MoneySpawnerTest, ThePreFilledPileGoesBeyondTheCapacityAndHoldsProductionBackUntilBelowIt) {
    MoneySpawner& generator = PreFilled();
    generator.SetProduction(2.0f, true, 6);
    Advance(5.0);
    EXPECT_EQ(generator.PileCount(), 10u);
    EXPECT_EQ(generator.GrowingBill(), nullptr);
    // Four ticks bring the pile from 10 to 6, which equals the capacity and still blocks
    // production. The fifth leaves 5, and the next frame starts a bill.
    Ticks(4);
    EXPECT_EQ(generator.PileCount(), 6u);
    EXPECT_EQ(generator.GrowingBill(), nullptr) << "a full pile still";
    Ticks(1);
    world.Step(kFrame);
    EXPECT_NE(generator.GrowingBill(), nullptr);
}

TEST_F(MoneySpawnerTest, EachTickHandsTheNewestBillToTheCarriedStack) {
    MoneySpawner& generator = PreFilled();
    // Index 9 is the tenth and last placed bill, so the two ticks must take index 9 first and then
    // 8.
    SceneObject* newest = generator.PileBill(9);
    SceneObject* next = generator.PileBill(8);
    Ticks(1);
    EXPECT_EQ(generator.PileCount(), 9u);
    ASSERT_EQ(Carried(), 1);
    EXPECT_EQ(&CarriedAt(0), newest);
    EXPECT_EQ(Info(), "9/30");
    Ticks(1);
    EXPECT_EQ(&CarriedAt(1), next);
    EXPECT_EQ(Info(), "8/30");
    EXPECT_EQ(Coins(), "2/35");

    // The cursor went back with them: the next bill takes the slot of the ninth.
    generator.SetProduction(0.5f, true, 30);
    while (generator.PileCount() == 8u) {
        world.Step(kFrame);
    }
    // The count rises when the bill leaves the spawn point, so its flight has to end before its
    // local position can be compared.
    Advance(MoneyTransfer::kTransferTime + 0.1);
    EXPECT_EQ(Local(generator.PileBill(8)), Vec3(0.0f, 0.375f, 0.0f));
}

TEST_F(MoneySpawnerTest, ATickWithAFullCarriedStackLeavesPileCursorAndLabelAlone) {
    MoneySpawner& generator = PreFilled();
    Carry(MoneyTransfer::kBaseStack);
    // This has to be a copy: a reference would follow the generator's own cursor and the
    // comparisons below could not fail.
    const MoneyPileGrid cursor = generator.Grid();
    Ticks(3);
    EXPECT_EQ(generator.PileCount(), 10u);
    EXPECT_EQ(generator.Grid().X(), cursor.X());
    EXPECT_EQ(generator.Grid().Y(), cursor.Y());
    EXPECT_EQ(generator.Grid().Z(), cursor.Z());
    EXPECT_EQ(Info(), "10/30");
    EXPECT_EQ(Carried(), MoneyTransfer::kBaseStack);
}

TEST_F(MoneySpawnerTest, AnEmptyPileGivesNothingAndTakesNothingWhileTheBaseStands) {
    MoneySpawner& generator = MakeGenerator();
    Carry(3);
    Ticks(3);
    EXPECT_EQ(Carried(), 3);
    EXPECT_EQ(generator.PileCount(), 0u);
    EXPECT_EQ(Price(), "");
}

TEST_F(MoneySpawnerTest, TheIslandsSpawnCheckHandsOverTheRecordsProduction) {
    MoneySpawner& generator = MakeGenerator(2);
    EXPECT_FALSE(generator.canISpawn);
    (*DataController::gameData.spawnersEnabled)[2] = true;
    // Changing the record alone does not reach the generator; its public fields are compared with
    // the record only after this hand-over.
    StartProduction();
    EXPECT_TRUE(generator.canISpawn);
    EXPECT_FLOAT_EQ(generator.moneySpawnRate, (*DataController::gameData.moneySpawnRate)[2]);
    EXPECT_EQ(generator.maxStack, (*DataController::gameData.maxMoneyStack)[2]);
    EXPECT_EQ(generator.GeneratorPosition(), kIslandPlace);
}

}  // namespace
}  // namespace stackfort::test
