/*
 * Checks how PlayerAnimationController hands requested states to an AnimationPlayer, and what
 * hangs on a swing: the blade's on and off signals through EventManager::SwordSetter, and the
 * slash effect chosen by the saved sword level. MakeModel builds a bare model for each test.
 * Animation time moves by calling Advance on the player, while world steps are zero seconds long
 * and serve to start components. Tests that listen to SwordSetter take their listener out before
 * they end, because the hub outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/LogCapture.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerComponents.h"

namespace stackfort::test {
namespace {

class PlayerAnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerComponents::Register(); }

    // A model with the character's three states and the controller on the same object.
    PlayerAnimationController& MakeModel(bool withPlayer = true) {
        engine::SceneObject& model = world.CreateObject("Model");
        if (withPlayer) {
            player = &model.AddComponent<engine::AnimationPlayer>();
            player->SetStates({{"Idle", "Animations/PlayerIdle"},
                               {"Run", "Animations/PlayerRun"},
                               {"Attack", "Animations/PlayerAttack"}});
        }
        // The order matters: the slash effects belong under Slashes, which has to be the child at
        // index 2.
        for (const char* name : {"Body", "Head", "Slashes", "ArmL", "ArmR", "LegL", "LegR"}) {
            world.CreateObject(name, &model.GetTransform());
        }
        // The controller comes after the player and the children, and the zero-length step then
        // starts it without moving the animation on.
        auto& controller = model.AddComponent<PlayerAnimationController>();
        world.Step(0.0f);
        return controller;
    }

    engine::LogCapture log;
    engine::World world;
    engine::AnimationPlayer* player = nullptr;
};

TEST_F(PlayerAnimationControllerTest, AttackRestartsWhileRunAndIdleCarryOn) {
    struct Step {
        PlayerAnimStates request;
        const char* playing;
        // Whether the request must start the clip from zero. The joystick asks for Run on every
        // drag step, so a restart there would hold the run at its first frame; a repeated Attack
        // is a new swing and does start over.
        bool restarted;
    };
    // Each request comes 0.1 s into whatever is playing.
    const std::vector<Step> steps = {
        {PlayerAnimStates::Run, "Run", true},       {PlayerAnimStates::Run, "Run", false},
        {PlayerAnimStates::Attack, "Attack", true}, {PlayerAnimStates::Attack, "Attack", true},
        {PlayerAnimStates::Idle, "Idle", true},     {PlayerAnimStates::Idle, "Idle", false},
        {PlayerAnimStates::Run, "Run", true},
    };
    PlayerAnimationController& controller = MakeModel();
    ASSERT_EQ(controller.animator.Get(), player);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Moves the clip off zero, so that a restart can be told from carrying on.
        player->Advance(0.1f);
        // Read before the request: carrying on means something only if the clip asked for was
        // already playing.
        const bool sameState = player->CurrentState() == steps[i].playing;
        const float before = player->NormalizedTime();

        controller.SetAnimState(steps[i].request);

        EXPECT_EQ(player->CurrentState(), steps[i].playing) << "step " << i;
        EXPECT_EQ(controller.currentState, steps[i].request) << "step " << i;
        if (steps[i].restarted) {
            EXPECT_FLOAT_EQ(player->NormalizedTime(), 0.0f) << "step " << i;
        } else {
            ASSERT_TRUE(sameState) << "step " << i;
            EXPECT_FLOAT_EQ(player->NormalizedTime(), before) << "step " << i;
            EXPECT_GT(before, 0.0f) << "step " << i;
        }
    }
}

TEST_F(PlayerAnimationControllerTest, WithoutAnAnimationPlayerTheStateIsStillRecorded) {
    PlayerAnimationController& controller = MakeModel(false);
    EXPECT_EQ(PlayerAnimationController::instance, &controller);
    for (PlayerAnimStates state : {PlayerAnimStates::Attack, PlayerAnimStates::Run, PlayerAnimStates::Idle}) {
        controller.SetAnimState(state);
        EXPECT_EQ(controller.currentState, state);
    }
    // A player handed over later (a character switch) plays what is asked from then on.
    auto& later = controller.Object().AddComponent<engine::AnimationPlayer>();
    later.SetStates({{"Idle", "Animations/PlayerIdle"}, {"Run", "Animations/PlayerRun"}});
    // The controller was set up before this player existed, so the player has to be handed over.
    controller.animator = &later;
    controller.SetAnimState(PlayerAnimStates::Run);
    EXPECT_EQ(later.CurrentState(), "Run");
}

TEST_F(PlayerAnimationControllerTest, AttackHandleTogglesTheSwordThroughTheHub) {
    PlayerAnimationController& controller = MakeModel();
    std::vector<bool> raised;
    // The list is a local captured by reference, so the listener must go before the test returns.
    EventManager::SwordSetter.Add(this, [&raised](bool on) { raised.push_back(on); });

    // Each call flips the switch and raises the new value, so three calls from off give true,
    // false, true and leave the sword on.
    controller.AttackHandle();
    controller.AttackHandle();
    controller.AttackHandle();

    EventManager::SwordSetter.Remove(this);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(controller.SwordActive());
}

TEST_F(PlayerAnimationControllerTest, TheSlashOfTheSwordLevelPlays) {
    PlayerAnimationController& controller = MakeModel();
    engine::SceneObject& holder = controller.Object().Child(2);
    std::vector<engine::ParticleSystem*> slashes;
    for (int i = 0; i < 3; ++i) {
        auto& slash = world.CreateObject("Slash" + std::to_string(i), &holder.GetTransform())
                          .AddComponent<engine::ParticleSystem>();
        // With this off, a slash that plays must have been started by the controller.
        slash.playOnAwake = false;
        slash.looping = false;
        slashes.push_back(&slash);
    }
    world.Step(0.0f);
    struct Case {
        int level;
        int plays;  // -1: none
    };
    // Levels 3 and -1 lie outside the three slashes and must play none, where an unchecked index
    // would run past the holder's children.
    for (const Case& c : std::vector<Case>{{1, 1}, {0, 0}, {3, -1}, {-1, -1}}) {
        for (auto* slash : slashes) {
            // Stops what the case before started, so that IsPlaying speaks for this level alone.
            slash->Stop();
        }
        // The sword level is the first entry, the same slot that FightFixture writes. It is read
        // when the slash is asked for, so no step is needed in between.
        DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({c.level, 0, 0});
        controller.SlashParticleActivator();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slashes[static_cast<std::size_t>(i)]->IsPlaying(), i == c.plays)
                << "level " << c.level << ", slash " << i;
        }
    }
}

TEST_F(PlayerAnimationControllerTest, ASwingCutShortLeavesTheBladeOff) {
    PlayerAnimationController& controller = MakeModel();
    std::vector<bool> raised;
    EventManager::SwordSetter.Add(this, [&raised](bool on) { raised.push_back(on); });
    // A new Attack cuts the swing short as well, because it restarts the clip.
    for (PlayerAnimStates next : {PlayerAnimStates::Run, PlayerAnimStates::Idle, PlayerAnimStates::Attack}) {
        raised.clear();
        controller.SetAnimState(PlayerAnimStates::Attack);
        // The test never calls AttackHandle here: bringing the clip to 0.2 s is enough to switch
        // the blade on.
        player->Advance(0.2f);
        ASSERT_TRUE(controller.SwordActive());

        controller.SetAnimState(next);
        // AttackHandle only toggles, so a blade left on here would go off at the next strike and
        // on again after it.
        EXPECT_FALSE(controller.SwordActive());
        // A whole swing afterwards still switches the blade on while it strikes and off after.
        controller.SetAnimState(PlayerAnimStates::Attack);
        player->Advance(0.2f);
        EXPECT_TRUE(controller.SwordActive());
        // This brings the swing to 0.6 s, when the strike is over.
        player->Advance(0.4f);
        EXPECT_FALSE(controller.SwordActive());
        // The first false comes from the request that cut the swing, the second from the clip
        // itself. A request made while the blade is off raises nothing, or the list would be
        // longer.
        EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false}));
    }
    EventManager::SwordSetter.Remove(this);
}

}  // namespace
}  // namespace stackfort::test
