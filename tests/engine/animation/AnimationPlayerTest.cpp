/*
 * Drives an AnimationPlayer through JSON clips and checks the transforms it writes, the state and
 * time it reports, the operations its events call and the warnings it logs. The fixture puts
 * player and recorder on the same hero, so events end up in recorder->calls and poses on hero, arm
 * and hand. Play picks a state and by default restarts its time; after that, time moves through
 * player->Advance or through world.Step. The expected numbers depend on the clip data: Move lasts
 * 1 s and holds, Idle and Loop repeat every 1 s, and Attack lasts 0.5 s and goes on to Idle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/animation/AnimationTestComponents.h"

namespace {

using engine::AnimationPlayer;
using engine::Vec3;

// A character "Hero" with the child chain Arm/Hand, an event recorder and a player whose states
// use the clips in tests/engine/animation/data/Animations.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationTestTypes();
        // The resource root is shared by the whole process, so TearDown has to put the default
        // back or later tests would look for their files here.
        engine::Resources::SetRoot(std::filesystem::path(STACKFORT_SOURCE_DIR) /
                                   "tests/engine/animation/data");
        arm = &world.CreateObject("Arm", &hero.GetTransform());
        hand = &world.CreateObject("Hand", &arm->GetTransform());
        recorder = &hero.AddComponent<EventRecorder>();
        player = &hero.AddComponent<AnimationPlayer>();
        // Several of these states cannot be played. SetStates takes them all the same, because the
        // clip problems are reported by Play, which the refusal test relies on.
        player->SetStates({{"Move", "Animations/Move"},
                           {"Loop", "Animations/Loop"},
                           {"Idle", "Animations/Idle"},
                           {"Attack", "Animations/Attack"},
                           {"Missing", "Animations/Missing"},
                           {"Switch", "Animations/Switch"},
                           {"LoopsWithNext", "Animations/LoopsWithNext"},
                           {"Broken", "Animations/Broken"},
                           {"Absent", "Animations/NoSuchFile"}});
    }
    void TearDown() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }

    engine::World world;
    // Built from world in its initializer, so world has to stay declared above it.
    engine::SceneObject& hero = world.CreateObject("Hero");
    engine::SceneObject* arm = nullptr;
    engine::SceneObject* hand = nullptr;
    EventRecorder* recorder = nullptr;
    AnimationPlayer* player = nullptr;
};

// Compares per component with a tolerance of 1e-4. A failure is reported at these lines, not at
// the caller, so looping tests add a SCOPED_TRACE to tell their cases apart.
void ExpectVec(Vec3 got, Vec3 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(AnimationPlayerTest, PosesTheObjectAndItsChildrenByPath) {
    // Play restarts the clip for each row, so time is absolute. Position and yaw are linear: at
    // 0.75 s, x is 2 * 0.75 = 1.5 and the yaw is 90 * 0.75 = 67.5 degrees. The hand's scale has
    // reached 3 by then and stays there at 0.9 s.
    const struct {
        float time;
        float x;
        float armYaw;
        float handScale;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f},   {0.1f, 0.2f, 9.0f, 1.0f},  {0.5f, 1.0f, 45.0f, 2.0f},
        {0.75f, 1.5f, 67.5f, 3.0f}, {0.9f, 1.8f, 81.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(player->Play("Move"));
        player->Advance(c.time);
        ExpectVec(hero.GetTransform().LocalPosition(), Vec3(c.x, 0.0f, 0.0f));
        // Compares the angle between the rotations, in degrees, because a quaternion and its
        // negation are the same rotation and would differ component by component.
        EXPECT_NEAR(engine::AngleBetween(arm->GetTransform().LocalRotation(),
                                         engine::EulerToQuat(Vec3(0.0f, c.armYaw, 0.0f))),
                    0.0f, 0.05f);
        ExpectVec(hand->GetTransform().LocalScale(), Vec3(c.handScale));
        // Channels the clip does not key stay as they are.
        ExpectVec(arm->GetTransform().LocalPosition(), Vec3(0.0f));
        ExpectVec(hand->GetTransform().LocalPosition(), Vec3(0.0f));
    }
}

TEST_F(AnimationPlayerTest, PosesWhatThePathsNameAfterRenamesAndMoves) {
    ASSERT_TRUE(player->Play("Move"));
    player->Advance(0.5f);
    ExpectVec(hand->GetTransform().LocalScale(), Vec3(2.0f));

    hand->SetName("OldHand");
    // Back to 1, a value the clip does not give at 0.75 s, so a player still writing to the
    // renamed object would be noticed.
    hand->GetTransform().SetLocalScale(Vec3(1.0f));
    engine::SceneObject& newHand = world.CreateObject("Hand", &arm->GetTransform());
    // No Play in between: the running clip, now at 0.5 + 0.25 = 0.75 s, has to find the new object
    // called Arm/Hand by itself.
    player->Advance(0.25f);
    ExpectVec(newHand.GetTransform().LocalScale(), Vec3(3.0f));
    ExpectVec(hand->GetTransform().LocalScale(), Vec3(1.0f));

    // Moved out from under the arm, the new hand is left alone; the renamed one is found again.
    newHand.GetTransform().SetParent(&hero.GetTransform());
    hand->SetName("Hand");
    ASSERT_TRUE(player->Play("Move"));
    player->Advance(0.5f);
    ExpectVec(hand->GetTransform().LocalScale(), Vec3(2.0f));
    // Still 3 from the earlier pose. Had the player written to it again, it would be 2 like the
    // other hand.
    ExpectVec(newHand.GetTransform().LocalScale(), Vec3(3.0f));
}

TEST_F(AnimationPlayerTest, ClipEndsLoopReturnToTheNextStateOrHold) {
    // Normalized time is the fraction of the current clip. Attack stepped by 0.4 s is at 0.4 / 0.5
    // = 0.8; stepped by 0.6 s it overruns by 0.1 s, which puts the 1 s Idle at 0.1. Landing
    // exactly on the end differs by kind: looping Idle wraps to 0 after 3 s, while Move stays at
    // 1.
    const struct {
        const char* state;
        double step;
        const char* currentAfter;
        float normalizedAfter;
        Vec3 positionAfter;
    } cases[] = {
        {"Idle", 1.25, "Idle", 0.25f, Vec3(0.0f, 5.0f, 0.0f)},
        {"Idle", 3.0, "Idle", 0.0f, Vec3(0.0f, 5.0f, 0.0f)},
        {"Attack", 0.4, "Attack", 0.8f, Vec3(0.0f, 0.0f, 1.0f)},
        // The time left past the end carries into the next state.
        {"Attack", 0.6, "Idle", 0.1f, Vec3(0.0f, 5.0f, 0.0f)},
        {"Move", 1.5, "Move", 1.0f, Vec3(2.0f, 0.0f, 0.0f)},
        {"Move", 1.0, "Move", 1.0f, Vec3(2.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.step));
        ASSERT_TRUE(player->Play(c.state));
        world.Step(c.step);
        EXPECT_EQ(player->CurrentState(), c.currentAfter);
        EXPECT_NEAR(player->NormalizedTime(), c.normalizedAfter, 1e-4f);
        ExpectVec(hero.GetTransform().LocalPosition(), c.positionAfter);
    }
    // A held clip stays put on later frames.
    player->Play("Move");
    world.Step(2.0);
    world.Step(0.5);
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 1.0f);
    ExpectVec(hero.GetTransform().LocalPosition(), Vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(AnimationPlayerTest, PlayRestartsOrKeepsARunningState) {
    ASSERT_TRUE(player->Play("Idle"));
    world.Step(0.3);
    // The false argument asks not to restart a state that is already current, so the 0.3 s already
    // played are kept.
    EXPECT_TRUE(player->Play("Idle", false));
    EXPECT_NEAR(player->NormalizedTime(), 0.3f, 1e-5f);
    EXPECT_TRUE(player->Play("Idle"));
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.0f);
    world.Step(0.3);
    // Keeping applies only to the current state; another one starts.
    EXPECT_TRUE(player->Play("Attack", false));
    EXPECT_EQ(player->CurrentState(), "Attack");
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.0f);
    // No step has run since Play, so Play itself must apply the first pose; otherwise the hero
    // would still be at Idle's height of 5.
    ExpectVec(hero.GetTransform().LocalPosition(), Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(AnimationPlayerTest, DefaultStateStartsBeforeTheFirstFrameUnlessSomethingPlayed) {
    auto& other = world.CreateObject("Other");
    auto& idle = other.AddComponent<AnimationPlayer>();
    idle.SetStates({{"Idle", "Animations/Idle"}, {"Attack", "Animations/Attack"}});
    idle.SetDefaultState("Idle");
    auto& attacking = world.CreateObject("Attacking").AddComponent<AnimationPlayer>();
    attacking.SetStates({{"Idle", "Animations/Idle"}, {"Attack", "Animations/Attack"}});
    attacking.SetDefaultState("Idle");
    // An explicit Play before the first frame has to win over the default state, which would
    // otherwise replace it when the world first steps.
    attacking.Play("Attack");
    EXPECT_EQ(idle.CurrentState(), "");
    // The default starts inside this step and gets all of its 0.25 s, so no frame time is lost on
    // starting.
    world.Step(0.25);
    EXPECT_EQ(idle.CurrentState(), "Idle");
    EXPECT_NEAR(idle.NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_EQ(attacking.CurrentState(), "Attack");
}

TEST_F(AnimationPlayerTest, EventsFireAtTheirTimesAcrossFramesAndLoopWraps) {
    // Loop has events "a" at 0, "b" at 0.5 and "c" at 1 (its end); "|" separates frames.
    const struct {
        std::vector<double> steps;
        const char* expected;
    } cases[] = {
        {{0.25, 0.25, 0.25, 0.25}, "a|b||c a"},
        {{0.0, 0.1}, "a|"},
        {{0.6}, "a b"},
        {{0.5, 0.5}, "a b|c a"},
        {{1.5}, "a b c a b"},
        {{0.75, 0.75, 0.75}, "a b|c a b|c a"},
        {{2.0}, "a b c a b c a"},
    };
    for (const auto& c : cases) {
        std::string got;
        player->Play("Loop");
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Cleared after Play and before each step, so a string holds just what that frame
            // fired. The case with a first step of 0 shows that the event at 0 waits for a step
            // but needs no time to pass.
            recorder->calls.clear();
            world.Step(c.steps[i]);
            got += i == 0 ? "" : "|";
            for (std::size_t k = 0; k < recorder->calls.size(); ++k) {
                got += (k == 0 ? "" : " ") + recorder->calls[k];
            }
        }
        EXPECT_EQ(got, c.expected) << "steps starting " << c.steps.front();
    }
}

TEST_F(AnimationPlayerTest, EventsCallEveryEnabledComponentOfTheObjectOnly) {
    auto& counter = hero.AddComponent<HitCounter>();
    auto& disabled = hero.AddComponent<HitCounter>();
    disabled.SetEnabled(false);
    auto& childCounter = arm->AddComponent<HitCounter>();
    player->Play("Attack");
    // Stops short of Attack's end at 0.5 s, so nothing from the following Idle state mixes in.
    world.Step(0.45);
    // One entry per event, in firing order. The recorder and the counter both have a Hit operation
    // and both receive it; the numbers are in std::to_string form, hence six decimals.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Hit", "Amount 1.500000", "Particle 2"}));
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(disabled.hits, 0);
    EXPECT_EQ(childCounter.hits, 0);
}

TEST_F(AnimationPlayerTest, AnOperationThatPlaysAnotherStateEndsTheOldClipsEvents) {
    player->Play("Switch");
    world.Step(0.5);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"GoIdle"});
    EXPECT_EQ(player->CurrentState(), "Idle");
    // Idle is at exactly 0 after the step: the call made from inside the event restarts the clock,
    // and the old clip must not move it afterwards.
    EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.0f);
}

TEST_F(AnimationPlayerTest, MissingOperationsAndChildrenWarnOncePerClip) {
    engine::LogCapture log;
    player->Play("Missing");
    // Ten steps of 0.2 s give the player many chances to repeat a warning; the counts below must
    // still be one.
    for (int i = 0; i < 10; ++i) {
        world.Step(0.2);
    }
    int operationWarnings = 0;
    int pathWarnings = 0;
    for (const auto& line : log.Lines()) {
        operationWarnings += line.text.find("\"NoSuchOperation\"") != std::string::npos ? 1 : 0;
        pathWarnings += line.text.find("\"Leg\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(operationWarnings, 1);
    EXPECT_EQ(pathWarnings, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animations/Missing"));
}

TEST_F(AnimationPlayerTest, UnusableStatesAreRefusedWithAMessage) {
    const struct {
        const char* state;
        const char* message;
    } cases[] = {
        {"Jump", "no state named \"Jump\""},
        {"Broken", "/length"},
        {"LoopsWithNext", "LoopsWithNext.json: /next: a looping clip"},
        {"Absent", "NoSuchFile"},
    };
    player->Play("Idle");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A new capture for each case, so a message from an earlier state cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_FALSE(player->Play(c.state));
        EXPECT_TRUE(log.Contains(c.message));
        // The running state goes on.
        EXPECT_EQ(player->CurrentState(), "Idle");
    }
}

}  // namespace
