/*
 * Drives the shipped generator through damage, breakdown and repair, and checks its state, labels,
 * look and the save on disk after each stage. The shared path is MakeGenerator, then hits that
 * call GetDamage directly, then interaction ticks that pay carried bills into the repair price one
 * at a time. Time moves only when a test steps the world, so hits made in a row land within a
 * single frame, while flights and payments need Advance or Ticks. Changes to the live record or
 * the settings that the generator should start from come before MakeGenerator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataController.h"
#include "game/economy/MoneyTransfer.h"
#include "tests/game/economy/GeneratorFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class BaseRepairTest : public GeneratorFixture {
protected:
    static constexpr int kRepairCost = 20;  // island 0's in the default record

    void SetUp() override {
        GeneratorFixture::SetUp();
        // Ties the constant to the default record, so a changed price stops each test here with a
        // clear cause instead of failing in the price arithmetic later.
        ASSERT_EQ((*DataController::gameData.baseRepairCosts)[0], kRepairCost);
    }
    // No frame runs between the hits, so Hit(5) takes a whole base from 5 points to 0 before
    // anything is animated.
    void Hit(int times) {
        for (int i = 0; i < times; ++i) {
            spawner->GetDamage();
        }
    }
    int Carried() const { return static_cast<int>(holder->ChildCount()); }
    SceneObject& Piece(std::size_t k) const { return spawner->Pieces()->Child(k); }
    std::size_t PieceCount() const { return spawner->Pieces()->ChildCount(); }
    // Every piece at its pose in the record's scatter.
    void ExpectScattered() const {
        // The expected pose is read from the live record at the moment of the call, so entries the
        // generator filled in are compared as well.
        for (std::size_t k = 0; k < PieceCount(); ++k) {
            const engine::Transform& piece = Piece(k).GetTransform();
            EXPECT_LT(glm::distance(piece.Position(), BrokenPlace(k)), 1e-4f) << Piece(k).Name();
            const engine::Quat turn = (*DataController::gameData.brokenPartRotations)[k].ToQuaternion();
            EXPECT_LT(engine::AngleBetween(piece.Rotation(), turn), 0.01f) << Piece(k).Name();
        }
    }
    // LooksBroken and LooksIntact are not opposites: each needs all three parts to agree, so a
    // half-switched look, such as smoke over the intact model, fails both.
    bool LooksBroken() const {
        return !spawner->IntactModel()->Enabled() && spawner->Pieces()->ActiveSelf() &&
               spawner->Smoke()->ActiveSelf();
    }
    bool LooksIntact() const {
        return spawner->IntactModel()->Enabled() && !spawner->Pieces()->ActiveSelf() &&
               !spawner->Smoke()->ActiveSelf();
    }
};

TEST_F(BaseRepairTest, FiveHitsCountTheBarDownAndTheFifthBreaksTheBaseApart) {
    MakeGenerator();
    StartProduction();
    world.Step(kFrame);
    std::vector<Vec3> assembled;
    // The places are taken before the first hit, as the reference for how far the pieces have
    // flown later.
    for (std::size_t k = 0; k < PieceCount(); ++k) {
        assembled.push_back(Piece(k).GetTransform().Position());
    }
    // One hit is a fifth of the bar: 5 points read %100, 4 read %80, and 1 reads %20 with the base
    // still standing.
    for (const char* expected : {"%80", "%60", "%40", "%20"}) {
        Hit(1);
        world.Step(kFrame);
        EXPECT_EQ(HitPoints(), expected);
        EXPECT_FALSE(spawner->IsBroken());
        EXPECT_TRUE(LooksIntact());
    }
    // Taken just before the breaking hit, so the comparison two seconds later shows that
    // production stood still.
    const SceneObject* growing = spawner->GrowingBill();
    const std::size_t pile = spawner->PileCount();
    Hit(1);
    world.Step(kFrame);
    EXPECT_EQ(HitPoints(), "%0");
    EXPECT_TRUE(spawner->IsBroken());
    EXPECT_FALSE(spawner->canISpawn);
    EXPECT_EQ(Price(), "$20");
    EXPECT_EQ(Info(), "Repair");
    EXPECT_TRUE(LooksBroken());
    const SaveGameData saved = Saved();
    EXPECT_TRUE((*saved.baseBroken)[0]);
    EXPECT_EQ((*saved.baseRepairCounter)[0], kRepairCost);

    // The pieces fly apart for 2 s, not there before and exactly there after.
    Advance(1.0);
    // Halfway through, a piece must have left its start and not yet have arrived, which rules out
    // a jump to either end. With the frame stepped after the hit, 61 frames have run here and 121
    // at the end, just over 2 s.
    for (std::size_t k = 0; k < PieceCount(); ++k) {
        const Vec3 at = Piece(k).GetTransform().Position();
        EXPECT_GT(glm::distance(at, assembled[k]), 0.3f) << Piece(k).Name();
        EXPECT_GT(glm::distance(at, BrokenPlace(k)), 0.1f) << Piece(k).Name();
    }
    Advance(1.0);
    ExpectScattered();
    EXPECT_EQ(spawner->PileCount(), pile) << "no production while broken";
    EXPECT_EQ(spawner->GrowingBill(), growing) << "the bill that was growing waits at the spawn point";
}

TEST_F(BaseRepairTest, ABrokenBaseTakesNoFurtherDamage) {
    MakeGenerator();
    Hit(5);
    // Waits out the 2 s flight first, so the pieces already lie in their scatter when the extra
    // hits come.
    Advance(2.1);
    Carry(1);
    Ticks(1);
    ASSERT_EQ(spawner->RepairCounter(), kRepairCost - 1);
    Hit(3);
    // A second 2 s flight from the assembled pose would still be under way after 1.1 s, and
    // ExpectScattered would catch it.
    Advance(1.1);
    EXPECT_EQ(spawner->currentHp, 0);
    EXPECT_EQ(spawner->RepairCounter(), kRepairCost - 1) << "a hit does not reset the price";
    EXPECT_EQ((*Saved().baseRepairCounter)[0], kRepairCost - 1);
    EXPECT_EQ(HitPoints(), "%0");
    EXPECT_EQ(Price(), "$19");
    ExpectScattered();
}

// One starting value and the state expected after a single hit. A value above the maximum is held
// to it: 9 less 1 would be 8, but 5 is expected. At 0 the count does not go negative and the base
// reads as broken.
struct HitCase {
    const char* name;
    int authoredHp;
    int afterOneHit;
    bool broken;
};

class HitPointLimits : public BaseRepairTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitPointLimits, StayBetweenZeroAndFive) {
    const HitCase& c = GetParam();
    MakeGenerator();
    // Written after MakeGenerator, so the setup cannot overwrite the value under test.
    spawner->currentHp = c.authoredHp;
    Hit(1);
    EXPECT_EQ(spawner->currentHp, c.afterOneHit);
    EXPECT_EQ(spawner->IsBroken(), c.broken);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitPointLimits,
                         ::testing::Values(HitCase{"AboveTheBase", 9, 5, false},
                                           HitCase{"Whole", 5, 4, false}, HitCase{"LastOne", 1, 0, true},
                                           HitCase{"AlreadyAtZero", 0, 0, true}),
                         [](const ::testing::TestParamInfo<HitCase>& p) {
                             // The name becomes the end of the test's name, so googletest needs it
                             // to be unique and free of spaces and punctuation.
                             return std::string(p.param.name);
                         });

TEST_F(BaseRepairTest, ABrokenBaseGivesItsPileAwayBeforeItTakesRepairMoney) {
    // With the counter at 0 the generator starts with 10 bills in its pile, without
    // StartProduction.
    settings.SetInt("tutorialCounter", 0);
    MakeGenerator();
    Advance(0.6);
    Ticks(7);  // 3 bills stay in the pile
    ASSERT_EQ(spawner->PileCount(), 3u);
    Hit(5);
    // These ticks still collect: 7 bills are carried already, and the last 3 make 10 while the
    // price stays at 20. Payment begins with the next tick.
    Ticks(3);
    EXPECT_EQ(spawner->PileCount(), 0u);
    EXPECT_EQ(Carried(), 10);
    EXPECT_EQ(spawner->RepairCounter(), kRepairCost);
    EXPECT_EQ(Info(), "Repair") << "the pile count stays replaced";
    Ticks(1);
    EXPECT_EQ(Carried(), 9);
    EXPECT_EQ(spawner->RepairCounter(), kRepairCost - 1);
    EXPECT_EQ(Price(), "$19");
    EXPECT_EQ((*Saved().baseRepairCounter)[0], kRepairCost - 1) << "every bill paid is saved";
}

TEST_F(BaseRepairTest, WithTheCarriedStackFullTheRepairTakesMoneyThoughBillsAreLeft) {
    settings.SetInt("tutorialCounter", 0);
    MakeGenerator();
    Hit(5);
    Carry(MoneyTransfer::kBaseStack);
    // The pile cannot hand over a bill to a full stack, so this tick pays instead. That frees one
    // place, and the next tick fills it from the pile.
    Ticks(1);
    EXPECT_EQ(spawner->PileCount(), 10u);
    EXPECT_EQ(spawner->RepairCounter(), kRepairCost - 1);
    EXPECT_EQ(Carried(), MoneyTransfer::kBaseStack - 1);
    Ticks(1);
    EXPECT_EQ(spawner->PileCount(), 9u) << "with room again, the pile goes first";
    EXPECT_EQ(spawner->RepairCounter(), kRepairCost - 1);
    EXPECT_EQ(Carried(), MoneyTransfer::kBaseStack);
}

TEST_F(BaseRepairTest, TheLastRepairBillRebuildsTheBaseAndProductionResumesAtOnce) {
    MakeGenerator();
    StartProduction();
    world.Step(kFrame);
    std::vector<Vec3> assembled;
    for (std::size_t k = 0; k < PieceCount(); ++k) {
        assembled.push_back(Piece(k).GetTransform().Position());
    }
    Hit(5);
    Advance(2.1);
    // Two bills more than the price, to show that the last payment does not take the rest.
    Carry(kRepairCost + 2);
    // Drops the pulses recorded so far, so the last one found below comes from the repair.
    engine::Haptics::ClearRecord();
    // Pays 19 bills, with the label going from $19 to $1. The twentieth is paid separately because
    // it changes the state.
    for (int paid = 1; paid < kRepairCost; ++paid) {
        Ticks(1);
        ASSERT_EQ(Price(), "$" + std::to_string(kRepairCost - paid));
    }
    EXPECT_TRUE(spawner->IsBroken());
    Ticks(1);
    EXPECT_EQ(Carried(), 2);
    EXPECT_FALSE(spawner->IsBroken());
    EXPECT_TRUE(spawner->canISpawn);
    EXPECT_EQ(Price(), "");
    EXPECT_EQ(Info(), "0/30");
    EXPECT_EQ(HitPoints(), "%100");
    EXPECT_EQ(spawner->currentHp, MoneySpawner::kBaseHp);
    EXPECT_NE(spawner->GrowingBill(), nullptr) << "a bill grows in the frame after the repair";
    ASSERT_FALSE(engine::Haptics::Recorded().empty());
    EXPECT_EQ(engine::Haptics::Recorded().back().pattern, engine::HapticPattern::HeavyImpact);
    const SaveGameData saved = Saved();
    EXPECT_FALSE((*saved.baseBroken)[0]);
    EXPECT_EQ((*saved.baseRepairCounter)[0], kRepairCost) << "the next breakdown asks the full price";

    // The pieces fly back for 2 s; only then the intact model returns.
    Advance(1.85);
    // The last paying tick ran 3 frames itself, so this is 114 frames or 1.9 s into the flight.
    // The next 9 frames bring it to 2.05 s, past the landing.
    EXPECT_TRUE(LooksBroken());
    Advance(0.15);
    EXPECT_TRUE(LooksIntact());
    for (std::size_t k = 0; k < PieceCount(); ++k) {
        // Compared without a tolerance: the pieces must land on their original places exactly, or
        // an error could grow with each repair.
        EXPECT_EQ(Piece(k).GetTransform().Position(), assembled[k]) << Piece(k).Name();
    }

    Hit(5);
    EXPECT_EQ(Price(), "$20");
}

TEST_F(BaseRepairTest, ABaseThatBreaksAgainWhileItsPiecesFlyBackStaysBroken) {
    MakeGenerator();
    Hit(5);
    Advance(2.1);
    Carry(kRepairCost);
    Ticks(kRepairCost);
    ASSERT_FALSE(spawner->IsBroken());
    Advance(0.5);
    Hit(5);
    // The second breakdown comes about 0.55 s into the return flight. Waiting 2.5 s passes both
    // the moment that flight would have landed and the end of the new 2 s flight.
    Advance(2.5);
    EXPECT_TRUE(LooksBroken()) << "the landing of the return flight must not show the intact model";
    ExpectScattered();
}

TEST_F(BaseRepairTest, ASavedBrokenBaseStartsBrokenWithItsRemainingPrice) {
    (*DataController::gameData.baseBroken)[0] = true;
    (*DataController::gameData.baseRepairCounter)[0] = 8;  // 12 of 20 paid before the reload
    MakeGenerator();
    EXPECT_TRUE(spawner->IsBroken());
    EXPECT_EQ(spawner->RepairCounter(), 8);
    EXPECT_EQ(spawner->repairCost, kRepairCost);
    EXPECT_EQ(Price(), "$8");
    EXPECT_EQ(Info(), "Repair");
    EXPECT_TRUE(LooksBroken());
    // No frame has run since the setup, so the pieces must be put in place directly rather than
    // flown there.
    ExpectScattered();
    // The spawn check must not start a broken base: 3 s later there is neither a pile nor a
    // growing bill.
    StartProduction();
    Advance(3.0);
    EXPECT_EQ(HitPoints(), "%0");
    EXPECT_EQ(spawner->currentHp, 0);
    EXPECT_EQ(spawner->PileCount(), 0u);
    EXPECT_EQ(spawner->GrowingBill(), nullptr);
    Carry(8);
    Ticks(8);
    EXPECT_FALSE(spawner->IsBroken());
}

TEST_F(BaseRepairTest, ScatterEntriesMissingFromTheRecordComeFromTheDefaultRecord) {
    // Damages only the live record, one list too short and one absent; the default record stays
    // whole as the source for the missing entries.
    DataController::gameData.brokenPartPositions->resize(2);
    DataController::gameData.brokenPartRotations = nullptr;
    MakeGenerator();
    Hit(5);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "brokenPartPositions holds 2 entries for the 6 pieces"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "brokenPartRotations holds 0 entries for the 6 pieces"));
    Advance(2.1);
    // The missing entries must be written back into the live record, since ExpectScattered indexes
    // its lists once for each piece.
    ASSERT_EQ(DataController::gameData.brokenPartPositions->size(), PieceCount());
    ExpectScattered();
}

}  // namespace
}  // namespace stackfort::test
