/*
 * Drives a hand-built character with a joystick rig and reads back what Player makes of the input:
 * the body's velocity, the heading and the trail rate. A typical test builds rig and character,
 * steps once for start-up, pushes the stick, steps again and looks at the body. Speed is 6 units a
 * second plus 0.3 per level. Moving sets a vertical velocity of -1 and standing still one of -5,
 * which tells the two apart. The last test adds a PhysicsWorld to see real motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/LogCapture.h"
#include "game/core/DataController.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerComponents.h"
#include "tests/game/player/JoystickRig.h"

namespace stackfort::test {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 0.02f;

// Heading in degrees about world up, 0 along +Z, 90 along +X.
float Heading(const engine::Transform& t) {
    // atan2 gives -180 to 180, so a character turned by 190 degrees reads as -170.
    const Vec3 forward = t.Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A character as the game lays it out (trail on the third child, camera point on the fourth),
// a screen-covering joystick, and a save record with the given speed level.
class PlayerTest : public ::testing::Test {
protected:
    // The game state is static and would otherwise carry over from an earlier test.
    void SetUp() override {
        PlayerComponents::Register();
        LevelManager::gameState = GameState::Normal;
    }

    // Fills the record and creates the four children before adding Player, which takes its camera
    // point from the fourth child as soon as it is added; speed and trail rate follow on the first
    // step, which is left to the caller. A second call overwrites body and trail, so they belong
    // to the newest character and are valid only while its world lives.
    Player& MakeCharacter(engine::World& w, int speedLevel, bool gravity = false) {
        DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({0, speedLevel, 0});
        engine::SceneObject& root = w.CreateObject("Player");
        body = &root.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(gravity);
        body->SetFreezeRotation(true, true, true);
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        capsule.SetHeight(1.8f);
        capsule.SetRadius(0.35f);
        for (const char* name : {"Model", "StackPoint", "FootTrail", "CameraFollower"}) {
            w.CreateObject(name, &root.GetTransform());
        }
        trail = &root.Child(2).AddComponent<engine::ParticleSystem>();
        return root.AddComponent<Player>();
    }

    engine::LogCapture log;
    engine::World world;
    engine::Rigidbody* body = nullptr;
    engine::ParticleSystem* trail = nullptr;
};

TEST_F(PlayerTest, SpeedAndTrailFollowTheSpeedLevel) {
    struct Case {
        int level;
        float speed;
        float trailRate;
    };
    // Level 3 gives 6 + 3 * 0.3 = 6.9 and a trail rate of 3 + 1 = 4.
    for (const Case& c : std::vector<Case>{{0, 6.0f, 1.0f}, {3, 6.9f, 4.0f}}) {
        engine::World w;
        Player& player = MakeCharacter(w, c.level);
        w.Step(kStep);
        EXPECT_FLOAT_EQ(player.Speed(), c.speed) << "level " << c.level;
        EXPECT_FLOAT_EQ(trail->emissionRate, c.trailRate) << "level " << c.level;
    }
}

TEST_F(PlayerTest, SetSpeedRereadsTheRecordAfterAnUpgrade) {
    Player& player = MakeCharacter(world, 1);
    world.Step(kStep);
    (*DataController::gameData.playerUpgradeLevels)[1] = 2;
    // No step runs after the record changes, so the new values, 6 + 2 * 0.3 = 6.6 and rate 3, come
    // from this call.
    player.SetSpeed();
    EXPECT_FLOAT_EQ(player.Speed(), 6.6f);
    EXPECT_FLOAT_EQ(trail->emissionRate, 3.0f);
}

TEST_F(PlayerTest, ARecordWithoutASpeedLevelWalksAtBaseSpeedAndSaysSo) {
    Player& player = MakeCharacter(world, 0);
    // Swapped in before the first step, where the level is read. The list has no entry 1, and its
    // 2 must not be taken for the speed level, which would give 6.6.
    DataController::gameData.playerUpgradeLevels = MakeList<std::int32_t>({2});
    world.Step(kStep);
    EXPECT_FLOAT_EQ(player.Speed(), 6.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "playerUpgradeLevels[1]"));
}

TEST_F(PlayerTest, TheCameraFollowerIsTheFourthChild) {
    Player& player = MakeCharacter(world, 0);
    ASSERT_NE(player.cameraFollower, nullptr);
    EXPECT_EQ(player.cameraFollower->Object().Name(), "CameraFollower");
    EXPECT_EQ(Player::instance, &player);
}

TEST_F(PlayerTest, AFullPushRightDrivesAtSpeedAndTurnsATenthPerStep) {
    JoystickRig rig(world);
    Player& player = MakeCharacter(world, 3);
    world.Step(kStep);
    // A push of 2 counts as a full push of 1: the speed below is 6.9, not 13.8.
    rig.Push({2.0f, 0.0f});

    world.Step(kStep);

    const Vec3 velocity = body->Velocity();
    EXPECT_FLOAT_EQ(velocity.x, 6.9f);
    EXPECT_FLOAT_EQ(velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(velocity.z, 0.0f);
    // A normalised blend of 0.1 towards a quarter turn: 2 * atan(0.1 sin 45 / (0.9 + 0.1 cos 45)).
    const float half = glm::radians(45.0f);
    // Facing +Z is (w 1, y 0) and facing +X is (w cos 45, y sin 45), so the blend has y = 0.0707
    // over w = 0.9707, which comes to about 8.33 degrees.
    const float firstTurn =
        glm::degrees(2.0f * std::atan2(0.1f * std::sin(half), 0.9f + 0.1f * std::cos(half)));
    EXPECT_NEAR(Heading(player.GetTransform()), firstTurn, 0.01f);

    float previous = Heading(player.GetTransform());
    // Near the goal a step leaves about nine tenths of the remaining angle, so after 80 steps
    // roughly 0.02 degrees are left. Bar rounding, the heading must not swing back or pass 90 on
    // the way.
    for (int step = 0; step < 80; ++step) {
        world.Step(kStep);
        const float heading = Heading(player.GetTransform());
        EXPECT_GT(heading, previous - 1e-4f) << "step " << step;
        EXPECT_LE(heading, 90.0f + 1e-3f) << "step " << step;
        previous = heading;
    }
    EXPECT_NEAR(previous, 90.0f, 0.1f);
}

TEST_F(PlayerTest, ATurnTakesTheShorterWayRound) {
    JoystickRig rig(world);
    Player& player = MakeCharacter(world, 0);
    // Facing a little left of straight back; the way is to the left (through -X).
    player.GetTransform().SetRotation(engine::EulerToQuat({0.0f, 190.0f, 0.0f}));
    world.Step(kStep);
    // From -170 to -90 is 80 degrees. In half-angle form the two quaternions have a dot product of
    // cos 140, about -0.77, so a blend that did not flip one sign would go the long way and leave
    // the range checked below.
    rig.Push({-2.0f, 0.0f});
    world.Step(kStep);
    const float heading = Heading(player.GetTransform());
    EXPECT_GT(heading, -170.0f);
    EXPECT_LT(heading, -90.0f);
}

TEST_F(PlayerTest, PushesBelowATenthStopAndFromATenthMove) {
    struct Case {
        float push;
        Vec3 velocity;
    };
    // The threshold of 0.1 is inclusive and the speed scales with the push: 0.1 * 6 = 0.6 and 0.5
    // * 6 = 3, while 0.09 is treated like no push.
    for (const Case& c : std::vector<Case>{{0.09f, {0.0f, -5.0f, 0.0f}},
                                           {0.1f, {0.6f, -1.0f, 0.0f}},
                                           {0.5f, {3.0f, -1.0f, 0.0f}},
                                           {0.0f, {0.0f, -5.0f, 0.0f}}}) {
        engine::World w;
        JoystickRig rig(w);
        Player& player = MakeCharacter(w, 0);
        w.Step(kStep);
        const engine::Quat before = player.GetTransform().Rotation();
        rig.Push({c.push, 0.0f});

        w.Step(kStep);

        const Vec3 velocity = body->Velocity();
        EXPECT_NEAR(velocity.x, c.velocity.x, 1e-5f) << "push " << c.push;
        EXPECT_NEAR(velocity.y, c.velocity.y, 1e-5f) << "push " << c.push;
        EXPECT_NEAR(velocity.z, c.velocity.z, 1e-5f) << "push " << c.push;
        if (c.velocity.x == 0.0f) {
            EXPECT_EQ(player.GetTransform().Rotation(), before) << "a stop keeps the rotation";
        }
    }
}

TEST_F(PlayerTest, OnlyTheNormalStateMoves) {
    // Normal comes last as the counterpart that does move, which also leaves the static state at
    // Normal.
    for (GameState state : {GameState::BeforeStart, GameState::Victory, GameState::Failed, GameState::Finish,
                            GameState::TutorialPlaying, GameState::Normal}) {
        engine::World w;
        JoystickRig rig(w);
        MakeCharacter(w, 0);
        w.Step(kStep);
        LevelManager::gameState = state;
        rig.Push({0.0f, 2.0f});

        w.Step(kStep);

        const Vec3 expected = state == GameState::Normal ? Vec3(0.0f, -1.0f, 6.0f) : Vec3(0.0f, -5.0f, 0.0f);
        const Vec3 velocity = body->Velocity();
        EXPECT_NEAR(glm::length(velocity - expected), 0.0f, 1e-5f) << "state " << static_cast<int>(state);
    }
}

TEST_F(PlayerTest, ReleasingTheStickStops) {
    JoystickRig rig(world);
    MakeCharacter(world, 0);
    world.Step(kStep);
    rig.Push({0.0f, 2.0f});
    world.Step(kStep);
    rig.Release(rig.data.position);
    world.Step(kStep);
    EXPECT_NEAR(glm::length(body->Velocity() - Vec3(0.0f, -5.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(PlayerTest, WithoutAJoystickTheCharacterStandsStill) {
    Player& player = MakeCharacter(world, 0);
    world.Step(kStep);
    EXPECT_NEAR(glm::length(body->Velocity() - Vec3(0.0f, -5.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(player.Speed(), 6.0f);
}

// With real physics: on the ground, a full push walks about 6 units a second and the body
// stays upright and on the ground; SetMyPos teleports it.
TEST_F(PlayerTest, OnTheGroundTheCharacterWalksAtItsSpeed) {
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    // One unit thick and centred at -0.5, so its top lies at y = 0.
    ground.AddComponent<engine::BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
    engine::PhysicsWorld physics(world);
    JoystickRig rig(world);
    Player& player = MakeCharacter(world, 0, true);
    player.SetMyPos({4.0f, 0.0f, 10.0f});
    // Half a second to come to rest on the ground before the start position is taken.
    for (int i = 0; i < 25; ++i) {
        world.Step(kStep);
    }
    const Vec3 start = player.GetTransform().Position();
    EXPECT_NEAR(start.x, 4.0f, 1e-3f);
    EXPECT_NEAR(start.z, 10.0f, 1e-3f);

    rig.Push({0.0f, 2.0f});
    // 50 steps of 0.02 s make one second, hence about 6 units.
    for (int i = 0; i < 50; ++i) {
        world.Step(kStep);
    }

    const Vec3 end = player.GetTransform().Position();
    // The ground's contact friction takes a little off every step (Bullet's default friction).
    EXPECT_NEAR(end.z - start.z, 6.0f, 0.4f);
    EXPECT_NEAR(end.x, start.x, 0.01f);
    // The capsule reaches from 0 to 1.8 above the origin, so standing on the ground puts the
    // origin at y = 0.
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    EXPECT_NEAR(Heading(player.GetTransform()), 0.0f, 0.01f);
}

}  // namespace
}  // namespace stackfort::test
