/*
 * Steps a small physics world by hand to check when the player's trigger dispatcher ticks the area
 * the character stands in, and what the label fill, the audio pitch and the carried money do
 * meanwhile. A test puts down a point, calls WalkInto, which leaves the step of entry in
 * `entered`, and then advances with Steps. The point reads the fixture's `step` counter through a
 * pointer, so a noted tick minus `entered` is the number of steps since entry. Tests that visit
 * twice call WalkAway in between, because WalkInto waits for the dispatcher's last entered trigger
 * to change from null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/core/DataController.h"
#include "game/core/InteractableArea.h"
#include "game/defence/Turret.h"
#include "game/economy/Money.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/player/PlayerCollideControl.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/economy/CarryFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A pay point that notes the physics step of every tick, and pays one carried bill a tick
// when asked to.
class RecordingPayPoint : public engine::ComponentOf<RecordingPayPoint>, public InteractableArea {
public:
    static constexpr const char* kTypeName = "RecordingPayPoint";
    // The step is noted before the payment check, so a tick with nothing left to pay still counts.
    // Paying needs a first child on the object, whose position is handed to Destack.
    void HandleTriggerStay() override {
        ticks.push_back(*step);
        if (pays && MoneyTransfer::instance->CanDestack()) {
            MoneyTransfer::instance->Destack(Object().Child(0).GetTransform().Position());
        }
    }
    // Points at the fixture's counter and is read without a null check, so it has to be set before
    // the first tick arrives.
    const int* step = nullptr;
    bool pays = false;
    std::vector<int> ticks;
};

// The shipped character, with its trigger volume and dispatcher, standing on a ground under the
// game's collision matrix; frames of one physics step each.
class PlayerCollideControlTest : public CarryFixture {
protected:
    static constexpr float kStep = 0.02f;

    void MakeCharacter() override {
        MakeShippedCharacterOnGround();
        dispatcher = character->GetComponentInChildren<PlayerCollideControl>();
    }
    // A pay point far from the character, with the shipped label as its first child.
    RecordingPayPoint& PayPoint(Vec3 at, const char* name = "Pay Point") {
        SceneObject& point = world.CreateObject(name);
        point.GetTransform().SetPosition(at);
        // The label has to be the first child: FillOf, the payment position and the checks on the
        // last entered trigger reach it as Child(0). Anything else hung on the point must come
        // after it, as the bridge's barrier does.
        world.Instantiate(*engine::Resources::LoadTemplate("Prefabs/Label"), &point.GetTransform());
        auto& recording = point.AddComponent<RecordingPayPoint>();
        recording.step = &step;
        return recording;
    }
    // The fill of the point's label; -1 without one.
    static float FillOf(const RecordingPayPoint& point) {
        // A missing canvas control or image gives -1, outside the range of a fill, so a test that
        // expects an empty image at 0 cannot pass merely because the label is absent.
        const auto* label = point.Object().Child(0).GetComponent<CanvasControl>();
        const engine::Image* image = label != nullptr ? label->FillImage() : nullptr;
        return image != nullptr ? image->FillAmount() : -1.0f;
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the world moves, so a tick raised inside this step already notes the
            // step's own number.
            ++step;
            world.Step(kStep);
        }
    }
    // Moves the character and steps until its trigger has entered an interactable one.
    void WalkInto(Vec3 at) {
        character->GetTransform().SetPosition(at);
        // Gives the physics up to five steps to report the entry. If a trigger is still held from
        // before, the loop ends at once without stepping and `entered` would be wrong, so leave
        // first.
        for (int i = 0; i < 5 && dispatcher->LastEntered() == nullptr; ++i) {
            Steps(1);
        }
        ASSERT_NE(dispatcher->LastEntered(), nullptr);
        // The step of entry itself adds no waiting time: the first counted stay falls on entered +
        // 1, which is why a tick due on the 38th stay is expected at entered + 38.
        entered = step;
    }
    void WalkAway() {
        character->GetTransform().SetPosition(Vec3(-20.0f, 0.0f, -20.0f));
        // A moved transform is noticed when the world steps, so the leave and its resets need a
        // few steps before they can be checked.
        Steps(3);
    }

    PlayerCollideControl* dispatcher = nullptr;
    int step = 0;
    int entered = 0;
};

TEST_F(PlayerCollideControlTest, TheCharacterCarriesItsDispatcherOnATriggerOfThePlayerLayer) {
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(PlayerCollideControl::instance, dispatcher);
    EXPECT_EQ(InteractionPitch::current, dispatcher);
    const SceneObject& volume = dispatcher->Object();
    EXPECT_EQ(volume.GetTransform().Parent(), &character->GetTransform());
    EXPECT_EQ(physics->Matrix().LayerName(volume.Layer()), "Player");
    const auto* sphere = volume.GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsTrigger());
    // The sphere's lowest point, in the volume's own space, has to lie below its origin.
    EXPECT_LT(sphere->Center().y - sphere->Radius(), 0.0f) << "reaches bills lying flat on the ground";
}

// With 0.02 s steps the 38th stay gathers 0.76 s, the first past 0.75; then each tick needs
// three stays (0.06 s, the first past 0.05).
TEST_F(PlayerCollideControlTest, TheFirstTickComesAfterTheStartDelayAndThenOneEveryInteractRate) {
    RecordingPayPoint& point = PayPoint(Vec3(10.0f, 0.0f, 0.0f));
    WalkInto(Vec3(10.0f, 0.0f, 0.0f));

    Steps(19);
    // 19 stays gather 0.38 s, and 0.38 / 0.75 gives a fill of about 0.507.
    EXPECT_NEAR(FillOf(point), 19.0f * kStep / 0.75f, 1e-4f) << "the fill rises with the wait";
    // This makes 37 stays or 0.74 s, the last step at which the delay has not yet run out.
    Steps(18);
    EXPECT_TRUE(point.ticks.empty());
    // One step for the first tick, then five more ticks of three stays: they fall 38, 41, 44, 47,
    // 50 and 53 steps after entry.
    Steps(1 + 3 * 5);

    ASSERT_EQ(point.ticks.size(), 6u);
    for (std::size_t i = 0; i < point.ticks.size(); ++i) {
        EXPECT_EQ(point.ticks[i] - entered, 38 + 3 * static_cast<int>(i)) << "tick " << i;
    }
    EXPECT_FLOAT_EQ(FillOf(point), 1.0f);
    // The start delay is used up by the first tick and stays at zero during the visit; leaving
    // puts it back to kStartDelay.
    EXPECT_FLOAT_EQ(dispatcher->StartDelay(), 0.0f);
    // The pitch timer grows by one step's time per tick, not per stay: six ticks give 0.12 s,
    // although 53 stays have passed.
    EXPECT_NEAR(dispatcher->pitchTimer, 6.0f * kStep, 1e-5f);
}

TEST_F(PlayerCollideControlTest, TenCarriedBillsLeaveOneATickWhileTheImageStaysFull) {
    Carry(10);
    RecordingPayPoint& point = PayPoint(Vec3(10.0f, 0.0f, 0.0f));
    point.pays = true;
    // A known starting pitch makes the rise countable: 0.05 a bill, so 1.05 after the first and
    // 1.5 after the tenth.
    source->SetPitch(1.0f);
    WalkInto(Vec3(10.0f, 0.0f, 0.0f));

    Steps(37);
    EXPECT_EQ(stack->CurrentMoney(), 10);
    Steps(1);
    EXPECT_EQ(stack->CurrentMoney(), 9);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.05f) << "a paid bill raises the pitch once a tick has happened";
    // The first bill left on the 38th stay; the other nine follow three steps apart, down to zero.
    for (int bill = 8; bill >= 0; --bill) {
        Steps(3);
        EXPECT_EQ(stack->CurrentMoney(), bill);
        EXPECT_FLOAT_EQ(FillOf(point), 1.0f);
    }
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    // Six steps are two more ticks, which brings the ten paying ones to twelve.
    Steps(6);
    EXPECT_EQ(point.ticks.size(), 12u) << "ticks go on with nothing to pay";
}

TEST_F(PlayerCollideControlTest, LeavingBeforeTheDelayPaysNothingAndEmptiesTheImage) {
    RecordingPayPoint& point = PayPoint(Vec3(10.0f, 0.0f, 0.0f));
    WalkInto(Vec3(10.0f, 0.0f, 0.0f));
    // 35 stays gather 0.70 s, a fill of about 0.93 but still short of the 0.75 s delay.
    Steps(35);
    EXPECT_GT(FillOf(point), 0.9f);

    WalkAway();

    EXPECT_TRUE(point.ticks.empty());
    EXPECT_FLOAT_EQ(FillOf(point), 0.0f);
    EXPECT_EQ(dispatcher->LastEntered(), nullptr);
    EXPECT_FLOAT_EQ(dispatcher->Timer(), 0.0f);
}

TEST_F(PlayerCollideControlTest, ComingBackStartsTheDelayOverWithThePitchAtOne) {
    RecordingPayPoint& point = PayPoint(Vec3(10.0f, 0.0f, 0.0f));
    WalkInto(Vec3(10.0f, 0.0f, 0.0f));
    // 45 stays are enough for ticks on the 38th, 41st and 44th, so the delay is used up before the
    // character leaves.
    Steps(45);
    ASSERT_FALSE(point.ticks.empty());
    // This point does not pay, so the pitch is raised by hand to give the leave something to
    // reset.
    source->SetPitch(1.4f);

    WalkAway();
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(dispatcher->pitchTimer, 0.0f);
    EXPECT_FLOAT_EQ(dispatcher->StartDelay(), PlayerCollideControl::kStartDelay);
    // Drops the first visit's ticks; WalkInto then moves `entered` to the second entry, so the
    // last check measures the new wait alone.
    point.ticks.clear();

    WalkInto(Vec3(10.0f, 0.0f, 0.0f));
    Steps(38);
    ASSERT_EQ(point.ticks.size(), 1u);
    EXPECT_EQ(point.ticks[0] - entered, 38);
}

TEST_F(PlayerCollideControlTest, TwoOverlappingPayPointsShareOneTimerAndOneDelay) {
    RecordingPayPoint& left = PayPoint(Vec3(9.5f, 0.0f, 0.0f), "Left");
    RecordingPayPoint& right = PayPoint(Vec3(10.5f, 0.0f, 0.0f), "Right");
    WalkInto(Vec3(10.0f, 0.0f, 0.0f));
    // Both stays of a step add to the timer: the delay is over after 19 steps, not 38.
    Steps(18);
    // 18 steps with two stays each gather 0.72 s, just short of the delay.
    EXPECT_TRUE(left.ticks.empty() && right.ticks.empty());
    Steps(1);
    EXPECT_EQ(left.ticks.size() + right.ticks.size(), 1u);
    Steps(30);
    EXPECT_FALSE(left.ticks.empty());
    EXPECT_FALSE(right.ticks.empty());
    // Six stays gather 0.12 s, two ticks' worth, whichever point they came from.
    EXPECT_EQ(left.ticks.size() + right.ticks.size(), 1u + 30u * 2u / 3u);
}

// A leave empties the label of the trigger entered last, which need not be the one left.
TEST_F(PlayerCollideControlTest, LeavingOneOfTwoTriggersEmptiesTheLabelEnteredLast) {
    RecordingPayPoint& first = PayPoint(Vec3(9.0f, 0.0f, 0.0f), "First");
    RecordingPayPoint& second = PayPoint(Vec3(11.0f, 0.0f, 0.0f), "Second");
    WalkInto(Vec3(7.0f, 0.0f, 0.0f));
    // The dispatcher holds the label object, the child that carries the trigger, and not the point
    // itself.
    ASSERT_EQ(dispatcher->LastEntered(), &first.Object().Child(0));
    character->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    Steps(8);
    ASSERT_EQ(dispatcher->LastEntered(), &second.Object().Child(0));
    // Kept for the comparison after the leave: with two triggers feeding one timer, both labels
    // are partly filled here, well before a first tick.
    const float firstFill = FillOf(first);
    EXPECT_GT(firstFill, 0.3f);
    EXPECT_GT(FillOf(second), 0.3f);

    // Out of the first trigger, still in the second.
    character->GetTransform().SetPosition(Vec3(12.5f, 0.0f, 0.0f));
    // Stops on the very step that reports the leave. The character is still inside the second
    // trigger, whose stays go on filling its label, so further steps would push it past the 0.1
    // limit below.
    for (int i = 0; i < 5 && dispatcher->LastEntered() != nullptr; ++i) {
        Steps(1);
    }

    EXPECT_EQ(dispatcher->LastEntered(), nullptr);
    EXPECT_FLOAT_EQ(FillOf(first), firstFill) << "the label left keeps its fill";
    EXPECT_LT(FillOf(second), 0.1f) << "emptied by the leave, filling again from the start";
    EXPECT_FLOAT_EQ(dispatcher->StartDelay(), PlayerCollideControl::kStartDelay);
}

TEST_F(PlayerCollideControlTest, ABridgeHeldBackByTheUnlockRuleNeitherFillsNorTicksUntilReleased) {
    auto& remote = world.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    struct Case {
        bool ruleActive;
        bool affordable;
        bool ticks;
    };
    // The bridge is held back in one combination, with the rule on and the bridge not affordable;
    // with the rule off, affordability makes no difference.
    for (const Case& c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(std::string(c.ruleActive ? "rule on" : "rule off") + (c.affordable ? ", released" : ""));
        remote.islandUnlockDependencyActive = c.ruleActive;
        DataController::gameData.bridgeAffordable = c.affordable;
        RecordingPayPoint& bridge = PayPoint(Vec3(10.0f, 0.0f, 0.0f), "Bridge");
        world.CreateObject(Bridge::kBarrierName, &bridge.GetTransform());
        bridge.Object().AddComponent<Bridge>();
        // A bridge that is held back is still entered, so WalkInto succeeds in all three cases;
        // what is withheld is the waiting time and the tick.
        WalkInto(Vec3(10.0f, 0.0f, 0.0f));
        Steps(38);
        EXPECT_EQ(bridge.ticks.size(), c.ticks ? 1u : 0u);
        EXPECT_FLOAT_EQ(FillOf(bridge), c.ticks ? 1.0f : 0.0f);
        if (!c.ticks) {
            // Released while the character stands there: the wait starts from nothing.
            DataController::gameData.bridgeAffordable = true;
            // The 38 held stays added nothing to the timer, so the full count is needed again: 19
            // + 18 + 1 = 38.
            Steps(19);
            EXPECT_NEAR(FillOf(bridge), 19.0f * kStep / 0.75f, 1e-4f);
            Steps(18);
            EXPECT_TRUE(bridge.ticks.empty());
            Steps(1);
            EXPECT_EQ(bridge.ticks.size(), 1u);
        }
        // Leaving before the bridge is destroyed clears the last entered trigger, which the next
        // case's WalkInto relies on.
        WalkAway();
        world.Destroy(bridge.Object());
        Steps(1);
    }
}

TEST_F(PlayerCollideControlTest, AnEmptySlotShowsItsSilhouetteWhileTheCharacterStandsThere) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SceneObject& slot = world.Instantiate(*engine::Resources::LoadTemplate("Prefabs/TowerSlot/Arrow"));
        slot.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        auto* turret = slot.GetComponent<Turret>();
        ASSERT_NE(turret, nullptr);
        turret->SetSlot(40, c.level, 0, nullptr);
        turret->SetStart();
        // Found by its place in the prefab (second child, then first, then first), so reordering
        // the prefab's children breaks this lookup.
        SceneObject& silhouette = slot.Child(1).Child(0).Child(0);
        // It has to start hidden, or the level 0 case would pass without the dispatcher showing
        // anything.
        ASSERT_FALSE(silhouette.ActiveSelf());

        WalkInto(Vec3(10.0f, 0.0f, 0.0f));
        Steps(2);
        EXPECT_EQ(silhouette.ActiveSelf(), c.shown);
        WalkAway();
        EXPECT_FALSE(silhouette.ActiveSelf()) << "hidden on leaving";
        world.Destroy(slot);
        Steps(1);
    }
}

TEST_F(PlayerCollideControlTest, ADroppedBillIsPickedUpAtOnceWhereverTheCharacterStands) {
    for (bool atPayPoint : {false, true}) {
        SCOPED_TRACE(atPayPoint ? "at a pay point" : "in the open");
        const Vec3 spot = atPayPoint ? Vec3(10.0f, 0.0f, 0.0f) : Vec3(-10.0f, 0.0f, 0.0f);
        if (atPayPoint) {
            PayPoint(spot);
        }
        character->GetTransform().SetPosition(spot);
        Steps(3);
        // Read anew in each round, since the bill picked up in the open is still carried when the
        // pay point's turn comes.
        const int before = stack->CurrentMoney();
        SceneObject& bill = *levels->ColliderMoneyGet();
        bill.GetTransform().SetPosition(spot + Vec3(0.3f, 0.03f, 0.2f));
        bill.SetActive(true);
        levels->active_collider_money.emplace_back(&bill);

        // Two steps are 0.04 s, far below the 0.75 s start delay, so a pickup that waited for a
        // tick would fail here.
        Steps(2);

        EXPECT_EQ(stack->CurrentMoney(), before + 1);
        EXPECT_FALSE(bill.ActiveSelf());
        EXPECT_TRUE(levels->active_collider_money.empty());
    }
}

}  // namespace
}  // namespace stackfort::test
