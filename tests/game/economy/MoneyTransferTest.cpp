/*
 * Exercises the stack of bills on the player's back: collecting, paying singly or in bulk, and the
 * flights in between. Stack and Destack change the count, the parent and the HUD within the call,
 * while the movement and the return to the pool follow over later frames, so the tests check once
 * right after the call and again after a transfer time. Sounds, haptics, pitch, settings and the
 * singleton pointers outlive a single step, which is why tests clear or restore them before
 * relying on them. The tutorial cases watch the one bill that reaches the first tower's price.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/core/InteractionPitch.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/presentation/AudioManager.h"
#include "tests/game/economy/CarryFixture.h"
#include "tests/game/islands/IslandWorld.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Stands in for the interaction dispatcher's pitch timer.
class PitchStub final : public InteractionPitch {
public:
    // Constructing a stub makes it the current pitch source and destroying it clears the pointer,
    // so only one may live at a time.
    explicit PitchStub(float value) : value_(value) { current = this; }
    virtual ~PitchStub() { current = nullptr; }
    // A copy would clear the pointer on its destruction while the first stub was still in use.
    PitchStub(const PitchStub&) = delete;
    PitchStub& operator=(const PitchStub&) = delete;
    float PitchTimer() const override { return value_; }

private:
    float value_;
};

// Reduces the recorded shots to their clip names in playing order, so one comparison checks both
// the number and the kind of sounds.
std::vector<std::string> PlayedClips(const std::vector<engine::SilentBackend::OneShot>& played) {
    std::vector<std::string> clips;
    for (const auto& shot : played) {
        clips.push_back(shot.clip);
    }
    return clips;
}

std::vector<engine::HapticPattern> Vibrations() {
    std::vector<engine::HapticPattern> patterns;
    for (const auto& call : engine::Haptics::Recorded()) {
        patterns.push_back(call.pattern);
    }
    return patterns;
}

class MoneyTransferTest : public CarryFixture {};

TEST_F(MoneyTransferTest, CapacityGrowsByTwentyAStackLevelAndTheHudShowsItAtOnce) {
    EXPECT_EQ(MoneyTransfer::instance, stack);
    EXPECT_EQ(Coins(), "0/35");
    const SceneObject* freeHolder = stack->FreeMoneyHolder();
    ASSERT_NE(freeHolder, nullptr);
    EXPECT_EQ(freeHolder->Name(), "Free Money Holder");
    EXPECT_TRUE(freeHolder->GetTransform().Parent() == nullptr) << "a root of its own";
    struct Case {
        int level;
        int capacity;
    };
    // The capacity is 35 plus 20 for each level, so level 3 gives 95. A negative level is treated
    // as 0 and logged as a warning.
    for (const Case& c : {Case{0, 35}, Case{1, 55}, Case{2, 75}, Case{3, 95}, Case{-2, 35}}) {
        (*DataController::gameData.playerUpgradeLevels)[2] = c.level;
        // The upgrade level is read again only through this call; writing the record alone would
        // leave the old capacity.
        stack->DefineStack();
        EXPECT_EQ(stack->MaxStack(), c.capacity) << "level " << c.level;
        EXPECT_EQ(Coins(), "0/" + std::to_string(c.capacity)) << "level " << c.level;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stack upgrade level -2"));
}

TEST_F(MoneyTransferTest, TheThirtyFifthBillIsTakenAndThenTheColumnIsFull) {
    // No frame is stepped in this loop, so none of these bills has landed when the capacity is
    // asked.
    for (int i = 0; i < 34; ++i) {
        stack->Stack(PooledBill());
    }
    // Bills still in flight already count.
    EXPECT_TRUE(stack->CanStack());
    stack->Stack(PooledBill());
    EXPECT_FALSE(stack->CanStack());
    EXPECT_EQ(stack->CurrentMoney(), 35);
    EXPECT_EQ(Coins(), "35/35");
}

TEST_F(MoneyTransferTest, AStackedBillFliesATenthOfTheWayEachFrameAndLandsOnItsPlace) {
    Carry(2);
    // Carrying the first two bills leaves sounds and haptics behind; clearing both records makes
    // the checks at the end see only the third bill.
    ClearPlayed();
    engine::Haptics::ClearRecord();
    SceneObject& bill = PooledBill(Vec3(3.0f, 0.5f, 4.0f));
    // Turned on purpose, so that the identity rotation checked below has to come from Stack.
    bill.GetTransform().SetRotation(engine::EulerToQuat({0.0f, 70.0f, 0.0f}));

    stack->Stack(bill);

    EXPECT_EQ(bill.GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(&CarriedAt(2), &bill) << "the new bill is the top of the column";
    EXPECT_EQ(Coins(), "3/35");
    EXPECT_EQ(bill.GetTransform().LocalRotation(), engine::IdentityQuat());
    const Vec3 target(0.0f, 3.0f * MoneyTransfer::kMoneyHeight, 0.0f);
    // Read after the bill has its new parent, so this is the world starting point expressed in the
    // holder's space, the same space as the target.
    Vec3 expected = bill.GetTransform().LocalPosition();
    EXPECT_GT(glm::length(expected - target), 4.0f) << "it starts where it was in the world";
    for (int frame = 0; frame < 10; ++frame) {
        world.Step(kFrame);
        // Each step covers a tenth of what is left, not of the whole way: from 5 units the
        // distance goes to 4.5 and then 4.05. Repeating the formula here checks the path frame by
        // frame.
        expected += (target - expected) * 0.1f;
        EXPECT_NEAR(glm::length(bill.GetTransform().LocalPosition() - expected), 0.0f, 1e-4f) << frame;
    }
    Advance(MoneyTransfer::kTransferTime);
    // Steps of a tenth never quite arrive, so exact equality shows that the bill is set onto its
    // place when the transfer ends.
    EXPECT_EQ(bill.GetTransform().LocalPosition(), target);
    EXPECT_EQ(PlayedClips(Played()), std::vector<std::string>{"Sounds/collect"});
    EXPECT_EQ(Vibrations(), std::vector<engine::HapticPattern>{engine::HapticPattern::LightImpact});
}

TEST_F(MoneyTransferTest, DestackSendsTheTopBillToThePayPointAndBackToThePool) {
    Carry(3);
    SceneObject& top = CarriedAt(2);
    ClearPlayed();
    engine::Haptics::ClearRecord();
    const std::size_t pooled = levels->MoneyPoolCount();
    const Vec3 payPoint(-6.0f, 0.0f, 8.0f);

    stack->Destack(payPoint);

    EXPECT_EQ(stack->CurrentMoney(), 2);
    EXPECT_EQ(Coins(), "2/35");
    // The paid bill leaves the holder at once, so the column's children match the new count while
    // it is still flying.
    EXPECT_EQ(top.GetTransform().Parent(), &stack->FreeMoneyHolder()->GetTransform());
    EXPECT_TRUE(top.ActiveSelf());
    Advance(MoneyTransfer::kTransferTime);
    EXPECT_FALSE(top.ActiveSelf());
    EXPECT_EQ(levels->MoneyPoolCount(), pooled + 1);
    // The pool must hold the bill exactly once; a second entry would let it be handed out twice.
    EXPECT_EQ(TimesPooled(top), 1);
    EXPECT_EQ(PlayedClips(Played()), std::vector<std::string>{"Sounds/drop"});
    EXPECT_EQ(Vibrations(), std::vector<engine::HapticPattern>{engine::HapticPattern::SoftImpact});
}

TEST_F(MoneyTransferTest, ThePaymentFlightBendsRoundTheOrigin) {
    Carry(1);
    SceneObject& bill = CarriedAt(0);
    // Detached so that its position can be set in world space, then put back under the holder,
    // where Destack expects the top bill.
    bill.GetTransform().SetParent(nullptr);
    const Vec3 from(10.0f, 0.0f, 0.0f);
    const Vec3 to(0.0f, 0.0f, 10.0f);
    bill.GetTransform().SetPosition(from);
    bill.GetTransform().SetParent(&holder->GetTransform());

    stack->Destack(to);
    for (int frame = 0; frame < 8; ++frame) {
        world.Step(kFrame);
        // Both ends lie 10 units from the origin. A straight flight would come as near as about
        // 7.07 halfway, so a constant distance of 10 proves the curve.
        EXPECT_NEAR(glm::length(bill.GetTransform().Position()), 10.0f, 1e-3f) << frame;
    }
}

TEST_F(MoneyTransferTest, DestackWhileTheTopBillStillFliesOnTakesItAndItNeverLandsOnTheBack) {
    Carry(1);
    SceneObject& flying = PooledBill(Vec3(5.0f, 0.0f, 5.0f));
    stack->Stack(flying);
    // Stops the first flight partway, so that the payment has to take over a bill with a movement
    // still running.
    Advance(0.1);

    stack->Destack(Vec3(0.0f, 0.0f, 20.0f));
    Advance(MoneyTransfer::kTransferTime + 0.1);

    EXPECT_EQ(stack->CurrentMoney(), 1);
    EXPECT_FALSE(flying.ActiveSelf());
    // Had the first flight gone on, its final placement would have overwritten the position after
    // the bill was pooled.
    EXPECT_EQ(flying.GetTransform().Position(), Vec3(0.0f)) << "reset by the pool, not snapped onto the back";
    EXPECT_EQ(TimesPooled(flying), 1);
}

TEST_F(MoneyTransferTest, TakingMoreThanIsCarriedMovesWhatIsThereAndNeverABillTwice) {
    struct Case {
        int carried;
        int destacks;
        int bulk;
    };
    // The cases ask for more than is there in different ways: an empty back, bulk alone, single
    // payments alone, and both together. In the last one a single payment leaves two bills and a
    // bulk of nine takes just those.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 0, 4}, Case{3, 0, 5}, Case{2, 4, 0}, Case{3, 1, 9}}) {
        SCOPED_TRACE(std::to_string(c.carried) + " carried, " + std::to_string(c.destacks) +
                     " destacks, bulk " + std::to_string(c.bulk));
        Carry(c.carried);
        std::vector<SceneObject*> carried;
        for (int i = 0; i < c.carried; ++i) {
            // The bills are remembered before paying, because afterwards they can no longer be
            // reached through the holder.
            carried.push_back(&CarriedAt(static_cast<std::size_t>(i)));
        }
        // Counted after Carry, which draws on the pool itself, so the difference at the end is
        // exactly the bills paid back.
        const std::size_t pooled = levels->MoneyPoolCount();
        ClearPlayed();

        for (int i = 0; i < c.destacks; ++i) {
            stack->Destack(Vec3(1.0f, 0.0f, 1.0f));
        }
        stack->BulkPay(c.bulk);
        Advance(MoneyTransfer::kTransferTime + 0.1);

        EXPECT_EQ(stack->CurrentMoney(), 0);
        EXPECT_FALSE(stack->CanDestack());
        EXPECT_EQ(Coins(), "0/35");
        EXPECT_EQ(levels->MoneyPoolCount(), pooled + carried.size());
        for (SceneObject* bill : carried) {
            EXPECT_EQ(TimesPooled(*bill), 1);
            EXPECT_FALSE(bill->ActiveSelf());
        }
        // Bulk payments are silent and a payment from an empty back moves nothing. Two carried
        // bills and four payments therefore give two sounds, and three carried with one payment
        // and a bulk of nine give one.
        EXPECT_EQ(Played().size(), static_cast<std::size_t>(std::min(c.destacks, c.carried)))
            << "only a bill that left makes a sound";
    }
    // Everything the pool hands out afterwards is a different bill.
    std::set<SceneObject*> handedOut;
    const std::size_t free = levels->MoneyPoolCount();
    for (std::size_t i = 0; i < free; ++i) {
        // The insertion fails for a bill already handed out, so a duplicate anywhere in the pool
        // shows up here.
        EXPECT_TRUE(handedOut.insert(levels->GetMoney()).second);
    }
}

TEST_F(MoneyTransferTest, BulkPayTakesFromTheTopSilentlyAndRefreshesTheHudOnce) {
    Carry(5);
    SceneObject& bottom = CarriedAt(0);
    SceneObject& second = CarriedAt(1);
    ClearPlayed();
    engine::Haptics::ClearRecord();
    // The placeholder can only disappear if the label is written, which proves the refresh even
    // when no bill moves.
    hud->coinText->SetText("stale");

    stack->BulkPay(0);
    EXPECT_EQ(Coins(), "5/35") << "a bulk payment of nothing only refreshes the HUD";

    stack->BulkPay(3);
    EXPECT_EQ(stack->CurrentMoney(), 2);
    // The two oldest bills are still in their places, so the three that went came from the top.
    EXPECT_EQ(&CarriedAt(0), &bottom);
    EXPECT_EQ(&CarriedAt(1), &second);
    EXPECT_EQ(Coins(), "2/35");
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(engine::Haptics::Recorded().empty());
}

TEST_F(MoneyTransferTest, ThePitchRisesOnlyWhileADispatcherTickHasHappened) {
    struct Case {
        float pitchTimer;
        float afterCollects;
        float afterPayment;
    };
    for (const Case& c : {Case{0.0f, 1.0f, 1.0f}, Case{0.05f, 2.5f, 1.5f}}) {
        SCOPED_TRACE("pitch timer " + std::to_string(c.pitchTimer));
        // The pitch carries over from one case to the next, so it is reset before the new stub is
        // used.
        AudioManager::PitchReset();
        PitchStub dispatcher(c.pitchTimer);
        Carry(31);
        // With a timer of 0 the pitch stays at 1 throughout. With 0.05 the 31 collects bring it to
        // 2.5, and a single payment then gives 1.5, so a payment does not simply go on from the
        // pitch of the collects.
        EXPECT_FLOAT_EQ(source->Pitch(), c.afterCollects);
        stack->Destack(Vec3(0.0f));
        EXPECT_FLOAT_EQ(source->Pitch(), c.afterPayment);
        // More than the 30 bills left, so the next case starts with an empty back.
        stack->BulkPay(40);
    }
}

TEST_F(MoneyTransferTest, SpaceFillsTheColumnToItsCapacity) {
    Carry(30);
    engine::Input::BeginFrame();
    // The key goes down after the input frame has begun and before the world steps, so the step
    // sees the press.
    engine::Input::KeyDown(engine::Key::Space);
    world.Step(kFrame);
    // Starts a new input frame, so the press is over before the second step, which must leave the
    // stack at 35.
    engine::Input::BeginFrame();
    EXPECT_EQ(stack->CurrentMoney(), 35);
    EXPECT_EQ(Coins(), "35/35");
    for (int i = 0; i < 35; ++i) {
        // Looks at each bill in the column, since bills from the pool could be counted and still
        // be inactive.
        EXPECT_TRUE(CarriedAt(static_cast<std::size_t>(i)).ActiveSelf());
    }
    world.Step(kFrame);
    EXPECT_EQ(stack->CurrentMoney(), 35);
}

TEST_F(MoneyTransferTest, TheBillThatReachesTheFirstTowerPriceShowsBuildTowerOnce) {
    settings.SetInt("tutorialCounter", 0);
    // Nine bills stay one short of the first tower's price of ten, so neither the counter nor the
    // hint may change yet.
    for (int bill = 1; bill <= 9; ++bill) {
        stack->Stack(PooledBill());
    }
    EXPECT_EQ(GameManager::TutorialCounter(), 0);
    EXPECT_FALSE(hud->TutorialHolder()->ActiveSelf());

    stack->Stack(PooledBill());
    EXPECT_EQ(GameManager::TutorialCounter(), 1);
    EXPECT_TRUE(hud->TutorialHolder()->ActiveSelf());
    EXPECT_EQ(hud->TutorialText()->GetText(), "Build Tower");

    // Emptied so that a second showing would be noticed: the eleventh bill must leave both text
    // and counter alone.
    hud->TutorialText()->SetText("");
    stack->Stack(PooledBill());
    EXPECT_EQ(GameManager::TutorialCounter(), 1);
    EXPECT_EQ(hud->TutorialText()->GetText(), "");
}

TEST_F(MoneyTransferTest, TheGuideToTheFirstTowerGoesToTheLabelOfTheFirstSlotOfTheFirstIsland) {
    settings.SetInt("tutorialCounter", 0);
    auto& guided = world.CreateObject("Guided").AddComponent<RecordingCharacter>();
    auto slotFor = [this](const char* name) -> RecordingSlot& {
        SceneObject& slot = world.CreateObject(name);
        // The label is the slot's first child, and the guide is expected to lead to it rather than
        // to the slot itself.
        world.CreateObject(std::string(name) + " Label", &slot.GetTransform());
        return slot.AddComponent<RecordingSlot>();
    };
    RecordingSlot& first = slotFor("First Slot");
    RecordingSlot& second = slotFor("Second Slot");
    RecordingSlot& elsewhere = slotFor("Island 1 Slot");
    AreaController firstIsland;
    firstIsland.turrets = {&first, &second};
    AreaController nextIsland;
    nextIsland.turrets = {&elsewhere};
    EnvironmentController islands;
    islands._areas = {&firstIsland, &nextIsland};
    // The controllers are locals of this test, so the pointer is valid only until the test returns
    // and is cleared again below.
    EnvironmentController::instance = &islands;

    Carry(9);
    EXPECT_TRUE(guided.guidedTo.empty());
    // The first of these two is the tenth bill and sends the guide. The second must not send it
    // again, so exactly one entry is expected.
    Carry(2);

    EnvironmentController::instance = nullptr;
    EXPECT_EQ(guided.guidedTo, std::vector<std::string>{"First Slot/First Slot Label"});
}

TEST_F(MoneyTransferTest, APastTutorialStepNeverShowsTheTowerHint) {
    for (int counter : {1, 2, 3, 4}) {
        settings.SetInt("tutorialCounter", counter);
        // Twelve bills pass the price of ten, so the hint would show if the amount alone decided
        // it.
        Carry(12);
        EXPECT_EQ(GameManager::TutorialCounter(), counter);
        EXPECT_FALSE(hud->TutorialHolder()->ActiveSelf()) << "counter " << counter;
        // Empties the back, so that the next counter value also starts from zero and crosses the
        // price again.
        stack->BulkPay(12);
    }
}

TEST_F(MoneyTransferTest, ABillFliesIntoAPileTurningTowardsItsRotation) {
    SceneObject& pile = world.CreateObject("Pile");
    pile.GetTransform().SetPosition(Vec3(2.0f, 1.0f, 6.0f));
    SceneObject& bill = PooledBill(Vec3(0.0f, 1.0f, 0.0f));
    // The parent is set before the transfer, because the slot is given in the pile's local space.
    bill.GetTransform().SetParent(&pile.GetTransform());
    const engine::Quat start = bill.GetTransform().Rotation();
    const engine::Quat turned = engine::EulerToQuat({0.0f, 90.0f, 0.0f});
    const Vec3 slot(0.4f, 0.13f, -0.3f);

    stack->BaseMoneyTransfer(bill, slot, turned);
    Advance(MoneyTransfer::kTransferTime + 0.05);

    EXPECT_EQ(bill.GetTransform().LocalPosition(), slot);
    const float left = engine::AngleBetween(bill.GetTransform().Rotation(), turned);
    // The turn also closes by steps, so at the end less than a tenth of the starting angle may be
    // left.
    EXPECT_LT(left, 0.1f * engine::AngleBetween(start, turned));
    // Unlike the position, the rotation is not set to its target at the end, so a small remainder
    // has to stay.
    EXPECT_GT(left, 0.01f) << "the rotation is left where the last step put it";
    EXPECT_EQ(stack->CurrentMoney(), 0) << "a bill for a pile is not carried";
}

}  // namespace
}  // namespace stackfort::test
