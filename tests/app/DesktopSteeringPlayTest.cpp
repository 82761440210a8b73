#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {
namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;

// The real game, steered by held keys and a controller's stick instead of the finger: the
// character moves the way and at the speed the on-screen stick would send it (x right, up the
// screen is +z), and stops when they are let go.
TEST(DesktopSteeringPlay, KeysAndTheControllerStickWalkTheCharacterLikeTheStick) {
    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    struct Leg {
        const char* what;
        std::initializer_list<Key> keys;
        Vec2 stick;
        // Ground velocity expected from a push of that input at 6 units a second.
        Vec2 velocity;
    };
    const float diagonal = 6.0f * std::sqrt(0.5f);
    const Leg legs[] = {
        {"w", {Key::W}, {0.0f, 0.0f}, {0.0f, 6.0f}},
        {"left arrow", {Key::Left}, {0.0f, 0.0f}, {-6.0f, 0.0f}},
        {"s and d", {Key::S, Key::D}, {0.0f, 0.0f}, {diagonal, -diagonal}},
        {"stick half right", {}, {0.5f, 0.0f}, {3.0f, 0.0f}},
        {"stick full down-left", {}, {-1.0f, -1.0f}, {-diagonal, -diagonal}},
    };
    constexpr double kLeg = 0.5;
    for (const Leg& leg : legs) {
        const Vec3 from = play.PlayerPosition();
        for (Key key : leg.keys) {
            engine::Input::KeyDown(key);
        }
        engine::Input::SetStick(leg.stick);
        // The first frame turns the input on; the rest move at the steady speed.
        play.RunFor(PlayDriver::kFrameTime);
        const Vec3 start = play.PlayerPosition();
        play.RunFor(kLeg);
        const Vec3 end = play.PlayerPosition();
        for (Key key : leg.keys) {
            engine::Input::KeyUp(key);
        }
        engine::Input::SetStick({0.0f, 0.0f});
        const Vec2 moved{end.x - start.x, end.z - start.z};
        const Vec2 expected = leg.velocity * static_cast<float>(kLeg);
        EXPECT_NEAR(moved.x, expected.x, 0.25f) << leg.what;
        EXPECT_NEAR(moved.y, expected.y, 0.25f) << leg.what;

        // Let go: the character stops.
        play.RunFor(0.1);
        const Vec3 rest = play.PlayerPosition();
        play.RunFor(0.5);
        EXPECT_LE(PlayDriver::GroundDistance(play.PlayerPosition(), rest), 0.05f) << leg.what << " let go";
        EXPECT_GT(PlayDriver::GroundDistance(rest, from), 0.5f) << leg.what;
    }
    const engine::SceneObject* background = play.Find("Canvas/Joystick/Background");
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->ActiveSelf()) << "the on-screen stick stays hidden";
}

}  // namespace
}  // namespace stackfort::test
