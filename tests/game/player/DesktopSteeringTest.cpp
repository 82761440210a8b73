/*
 * Checks how held keys and a pad stick become a walking direction, first from
 * DesktopSteering::Direction() alone, then through an on-screen joystick that drives a character.
 * engine::Input is shared by all of it: tests set keys and stick there, and the joystick picks
 * them up when a frame runs. Keys win over the pad, and a finger on the joystick wins over keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "game/player/DesktopSteering.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerComponents.h"
#include "tests/game/player/JoystickRig.h"

namespace stackfort::test {
namespace {

using engine::Key;
using engine::Vec2;

constexpr float kSteerFrame = 1.0f / 60.0f;
// About 0.7071, the size of each axis of a diagonal of length one, since 0.5 + 0.5 = 1.
const float kUnitDiagonal = std::sqrt(0.5f);

void ExpectDirection(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Makes the given keys the only ones held: without the reset, keys of the previous case would add
// to this one.
void Hold(std::initializer_list<Key> keys) {
    engine::Input::Reset();
    for (Key key : keys) {
        engine::Input::KeyDown(key);
    }
}

struct KeyCase {
    const char* what;
    // The list does not own its keys. They live as long as the array of cases initialised in
    // place, so a KeyCase must not be copied to outlive it.
    std::initializer_list<Key> keys;
    Vec2 direction;
};

TEST(DesktopSteering, KeysGiveAUnitDirectionAndArrowsMatchWasd) {
    const KeyCase cases[] = {
        {"nothing", {}, {0.0f, 0.0f}},
        {"up", {Key::Up}, {0.0f, 1.0f}},
        {"w", {Key::W}, {0.0f, 1.0f}},
        {"s", {Key::S}, {0.0f, -1.0f}},
        {"left", {Key::Left}, {-1.0f, 0.0f}},
        {"d", {Key::D}, {1.0f, 0.0f}},
        {"up and right", {Key::Up, Key::Right}, {kUnitDiagonal, kUnitDiagonal}},
        {"a and s", {Key::A, Key::S}, {-kUnitDiagonal, -kUnitDiagonal}},
        {"arrow and letter of one way count once", {Key::Up, Key::W}, {0.0f, 1.0f}},
        {"opposites cancel", {Key::Left, Key::D}, {0.0f, 0.0f}},
        {"opposites cancel, the rest stays", {Key::W, Key::S, Key::Right}, {1.0f, 0.0f}},
        {"other keys do nothing", {Key::Space, Key::T, Key::K}, {0.0f, 0.0f}},
    };
    // Each axis is settled before the length is. Up with W is (0, 1) and not (0, 2), Left with D
    // is 0, and Up with Right goes from (1, 1) to about (0.7071, 0.7071).
    for (const KeyCase& c : cases) {
        Hold(c.keys);
        ExpectDirection(DesktopSteering::Direction(), c.direction, c.what);
    }
    engine::Input::Reset();
}

TEST(DesktopSteering, TheStickIsKeptWithinLengthOneAndKeysWinOverIt) {
    // Only a stick longer than one is shortened: (0.5, -0.25) has length 0.56 and passes
    // unchanged, (1, 1) has length 1.41 and is scaled down.
    const struct {
        Vec2 stick;
        Vec2 direction;
    } cases[] = {{{0.5f, -0.25f}, {0.5f, -0.25f}},
                 {{1.0f, 1.0f}, {kUnitDiagonal, kUnitDiagonal}},
                 {{0.0f, -1.0f}, {0.0f, -1.0f}}};
    for (const auto& c : cases) {
        engine::Input::Reset();
        engine::Input::SetStick(c.stick);
        ExpectDirection(DesktopSteering::Direction(), c.direction, "stick");
    }
    // The stick is still at (0, -1) from the last case, because nothing resets it after the loop.
    // The checks below depend on that.
    engine::Input::KeyDown(Key::A);
    ExpectDirection(DesktopSteering::Direction(), {-1.0f, 0.0f}, "a key held with the stick pushed");
    // Typing into the console: its letters do not walk, the stick still does.
    engine::Input::CaptureKeyboard(true);
    // A is still held here; the capture alone hides it, so the direction falls back to the stick.
    ExpectDirection(DesktopSteering::Direction(), {0.0f, -1.0f}, "typing");
    engine::Input::CaptureKeyboard(false);
    engine::Input::Reset();
}

class DesktopJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the first player component is added. The first frame then runs
        // before any test sets input.
        PlayerComponents::Register();
        character = &world.CreateObject("Character").AddComponent<PlayerAnimationController>();
        world.Step(kSteerFrame);
    }

    void Frame() {
        // The input frame is opened before the world steps. Held keys last across frames until
        // KeyUp or a reset.
        engine::Input::BeginFrame();
        world.Step(kSteerFrame);
    }

    // Order matters: the rig is built in the world declared above it and is destroyed before that
    // world, while the log outlives both.
    engine::LogCapture log;
    engine::World world;
    PlayerAnimationController* character = nullptr;
    JoystickRig rig{world};
};

// Keys and the pad produce the stick's own values, so the character moves as under the finger;
// the on-screen stick stays hidden.
TEST_F(DesktopJoystickTest, HeldKeysSetTheStickInputWithTheBackgroundHidden) {
    engine::Input::KeyDown(Key::W);
    engine::Input::KeyDown(Key::D);
    Frame();
    ExpectDirection(rig.joystick->Direction(), {kUnitDiagonal, kUnitDiagonal}, "w and d");
    EXPECT_EQ(character->currentState, PlayerAnimStates::Run);
    EXPECT_FALSE(rig.background->Object().ActiveSelf());
    // The handle sits where a drag of that input would put it.
    ExpectDirection(rig.handle->anchoredPosition, Vec2(kUnitDiagonal) * JoystickRig::kRadius, "handle");

    // W alone must grow back to full length, not keep the 0.7071 it had as part of a diagonal.
    engine::Input::KeyUp(Key::D);
    Frame();
    ExpectDirection(rig.joystick->Direction(), {0.0f, 1.0f}, "w alone");

    engine::Input::KeyUp(Key::W);
    // The frame after the last key is let go has to clear the direction, the handle and the
    // running state, or the character would walk on.
    Frame();
    ExpectDirection(rig.joystick->Direction(), {0.0f, 0.0f}, "let go");
    ExpectDirection(rig.handle->anchoredPosition, {0.0f, 0.0f}, "handle back");
    EXPECT_EQ(character->currentState, PlayerAnimStates::Idle);

    engine::Input::SetStick({-0.4f, 0.3f});
    Frame();
    ExpectDirection(rig.joystick->Direction(), {-0.4f, 0.3f}, "pad");
    engine::Input::SetStick({0.0f, 0.0f});
    Frame();
    ExpectDirection(rig.joystick->Direction(), {0.0f, 0.0f}, "pad let go");
}

TEST_F(DesktopJoystickTest, TheStickKeepsItsDeadZoneAndAxesForKeysToo) {
    rig.joystick->deadZone = 0.5f;
    rig.joystick->axisOptions = AxisOptions::Horizontal;
    // Length 0.36, below the dead zone of 0.5.
    engine::Input::SetStick({0.3f, 0.2f});
    Frame();
    ExpectDirection(rig.joystick->Direction(), {0.0f, 0.0f}, "inside the dead zone");
    engine::Input::SetStick({0.0f, 0.0f});
    engine::Input::KeyDown(Key::Up);
    engine::Input::KeyDown(Key::Left);
    Frame();
    // Up and Left give a diagonal of length one, which clears the dead zone. The vertical part is
    // then dropped without scaling the rest up again, so the result is -0.7071 and not -1.
    ExpectDirection(rig.joystick->Direction(), {-kUnitDiagonal, 0.0f}, "horizontal only");
}

// Touch and mouse keep working: a finger on the stick wins over held keys, and the keys take
// over again once it lifts.
TEST_F(DesktopJoystickTest, AFingerOnTheStickWinsOverHeldKeys) {
    engine::Input::KeyDown(Key::Left);
    Frame();
    // Left stays held throughout, so the finger has a rival in every frame.
    rig.Push({0.0f, -0.5f});
    Frame();
    ExpectDirection(rig.joystick->Direction(), {0.0f, -0.5f}, "finger");
    EXPECT_TRUE(rig.background->Object().ActiveSelf());

    rig.Release(rig.data.position);
    // Lifting the finger stops the character at once, before a frame runs; the next frame finds
    // Left still held and starts the run again.
    EXPECT_EQ(character->currentState, PlayerAnimStates::Idle);
    Frame();
    ExpectDirection(rig.joystick->Direction(), {-1.0f, 0.0f}, "keys again");
    EXPECT_EQ(character->currentState, PlayerAnimStates::Run);
    EXPECT_FALSE(rig.background->Object().ActiveSelf());
}

// Without keys or pad the stick is left exactly as the finger put it: no reset each frame.
TEST_F(DesktopJoystickTest, IdleKeysNeverTouchAStickLeftAlone) {
    // Attack serves as a marker. Letting go of keys puts the character in Idle, so a steering that
    // wrote a zero direction every frame would wipe it out.
    character->SetAnimState(PlayerAnimStates::Attack);
    Frame();
    EXPECT_EQ(character->currentState, PlayerAnimStates::Attack);
    ExpectDirection(rig.joystick->Direction(), {0.0f, 0.0f}, "nothing");
}

}  // namespace
}  // namespace stackfort::test
