/*
 * Checks the guide move, in which Player::Tutorial sends the camera-follow point from the
 * character to a target, lets it rest and brings it back. The game state is TutorialPlaying during
 * the move and Normal after it, and the saved tutorialCounter goes on only if it stood at 2. The
 * fixture sets up the event hub, in-memory settings and a character, and the tests advance in
 * exact eighths of a second so that they can look just before and just after a phase ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/SettingsStore.h"
#include "game/core/CharacterControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/player/Player.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Frames of an eighth of a second add up to the guide move's times exactly.
constexpr double kGuideFrame = 0.125;

// A character with its camera-follow point (the fourth child), away from the origin, with the
// event hub and the settings in memory.
class PlayerTutorialTest : public ::testing::Test {
protected:
    // The settings become current before the components are made, and the four children exist
    // before Player is added, since cameraFollower is read from it right away.
    void SetUp() override {
        engine::SettingsStore::SetCurrent(&settings);
        world.CreateObject("EventManager").AddComponent<EventManager>();
        SceneObject& root = world.CreateObject("Player");
        root.GetTransform().SetPosition(Vec3(2.0f, 0.0f, -3.0f));
        for (const char* name : {"Model", "StackPoint", "FootTrail", "CameraFollower"}) {
            world.CreateObject(name, &root.GetTransform());
        }
        player = &root.AddComponent<Player>();
        follower = player->cameraFollower;
        target = &world.CreateObject("Goal");
        target->GetTransform().SetPosition(Vec3(10.0f, 1.0f, 20.0f));
        EventManager::CheckForSpawn.Add(this, [this] { ++spawnChecks; });
        world.Step(kGuideFrame);
        LevelManager::gameState = GameState::Normal;
    }
    // The event and the current settings are static and hold on to this fixture, so both are let
    // go before its members are destroyed.
    void TearDown() override {
        EventManager::CheckForSpawn.Remove(this);
        engine::SettingsStore::SetCurrent(nullptr);
    }
    void Advance(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kGuideFrame) {
            world.Step(kGuideFrame);
        }
    }

    engine::SettingsStore settings;
    engine::World world;
    Player* player = nullptr;
    engine::Transform* follower = nullptr;
    SceneObject* target = nullptr;
    int spawnChecks = 0;
};

TEST_F(PlayerTutorialTest, TheCharacterPublishesItselfForTheFoldersBelow) {
    EXPECT_EQ(CharacterControl::instance, player);
    CharacterControl::instance->SetMyPos(Vec3(-4.0f, 0.5f, 7.0f));
    EXPECT_EQ(player->GetTransform().Position(), Vec3(-4.0f, 0.5f, 7.0f));
}

// Both forms: out in 1.5 s, the pause, back in 1 s, with the run held in TutorialPlaying.
TEST_F(PlayerTutorialTest, AGuideMoveGlidesOutRestsAndComesBackThenTheRunIsNormal) {
    struct Case {
        bool toObject;
        double pause;
    };
    // The object form rests 0.5 s and the position form 1 s, so the moves last 3 s and 3.5 s in
    // total.
    for (const Case& c : {Case{true, 0.5}, Case{false, 1.0}}) {
        SCOPED_TRACE(c.toObject ? "object" : "position");
        const Vec3 goal = target->GetTransform().Position();
        if (c.toObject) {
            player->Tutorial(*target);
        } else {
            player->Tutorial(goal);
        }
        // Where the target was when the move started counts, not where it goes later.
        target->GetTransform().SetPosition(goal + Vec3(5.0f, 0.0f, 0.0f));

        world.Step(kGuideFrame);
        EXPECT_EQ(LevelManager::gameState, GameState::TutorialPlaying);
        // The step above already used one frame of the 1.5 s, which leaves 11 of 12.
        Advance(1.5 - kGuideFrame);
        EXPECT_NEAR(glm::length(follower->Position() - goal), 0.0f, 1e-4f);
        Advance(c.pause);
        EXPECT_NEAR(glm::length(follower->Position() - goal), 0.0f, 1e-4f) << "it rests through the pause";
        Advance(0.5);
        EXPECT_GT(glm::length(follower->Position() - goal), 1.0f) << "on its way back";
        EXPECT_EQ(LevelManager::gameState, GameState::TutorialPlaying);
        Advance(0.5);
        EXPECT_EQ(follower->LocalPosition(), Vec3(0.0f));
        EXPECT_EQ(LevelManager::gameState, GameState::Normal);
        // The next case takes its goal from the target again, so the shift is undone.
        target->GetTransform().SetPosition(goal);
    }
}

TEST_F(PlayerTutorialTest, AMoveThatEndsAtStepTwoLetsTheIslandsSpawnAndOthersChangeNothing) {
    struct Case {
        int counter;
        int after;
        int spawnChecks;
    };
    // Step 2 alone goes on, to 3, with one spawn check; the other counters stay as they are.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 3, 1}, Case{3, 3, 0}, Case{4, 4, 0}}) {
        settings.SetInt("tutorialCounter", c.counter);
        spawnChecks = 0;
        LevelManager::gameState = GameState::BeforeStart;
        player->Tutorial(*target);
        // 23 of the 24 frames of a 3 s move; the one after it ends the return and changes the
        // counter.
        Advance(2.875);
        EXPECT_EQ(GameManager::TutorialCounter(), c.counter) << "nothing changes before the return ends";
        Advance(0.125);
        EXPECT_EQ(GameManager::TutorialCounter(), c.after) << "counter " << c.counter;
        EXPECT_EQ(spawnChecks, c.spawnChecks) << "counter " << c.counter;
        EXPECT_EQ(LevelManager::gameState, GameState::Normal) << "whatever it was before";
    }
}

TEST_F(PlayerTutorialTest, TheKeyTGuidesToTheSecondIslandAndAdvancesLikeAnyMove) {
    settings.SetInt("tutorialCounter", 2);
    SceneObject& first = world.CreateObject("Island 0");
    SceneObject& second = world.CreateObject("Island 1");
    second.GetTransform().SetPosition(Vec3(-8.0f, 0.0f, 30.0f));
    EnvironmentController islands;
    islands._areas = {&first.AddComponent<AreaController>(), &second.AddComponent<AreaController>()};
    EnvironmentController::instance = &islands;

    engine::Input::BeginFrame();
    engine::Input::KeyDown(engine::Key::T);
    world.Step(kGuideFrame);
    engine::Input::BeginFrame();
    // With the frame above this is 1.625 s, past the way out and into the pause, so the point is
    // at rest on the second island. The 2 s after it outlast either form of the move.
    Advance(1.5);
    const Vec3 reached = follower->Position();
    Advance(2.0);

    // The static pointer refers to a local object and must be cleared before the test ends.
    EnvironmentController::instance = nullptr;
    EXPECT_NEAR(glm::length(reached - Vec3(-8.0f, 0.0f, 30.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(GameManager::TutorialCounter(), 3);
    EXPECT_EQ(spawnChecks, 1);
}

}  // namespace
}  // namespace stackfort::test
