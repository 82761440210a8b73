/*
 * Follows FloatingJoystick from set-up to release: a press moves the background under the finger,
 * drag steps turn the distance from its centre into input, and snapping may turn that input into
 * whole axis values. Several tests call the handlers through JoystickRig, one sends pointer events
 * through Input and the event system, and one loads the stick from scene data. Drags and releases
 * also change the character's animation state, which is read back from PlayerAnimationController.
 * The world is stepped once before the first press, so that the stick has been set up by then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/resources/SceneLoader.h"
#include "engine/runner/EngineComponents.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/EventSystem.h"
#include "game/core/LevelManager.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerComponents.h"
#include "tests/game/player/JoystickRig.h"

namespace stackfort::test {
namespace {

using engine::Vec2;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

Vec2 AtDegreesFromUp(float degrees, float length) {
    const float r = glm::radians(degrees);
    return {std::sin(r) * length, std::cos(r) * length};
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerComponents::Register(); }

    // The character's animation state is recorded without an animation player.
    PlayerAnimationController& AddCharacter() {
        return world.CreateObject("Character").AddComponent<PlayerAnimationController>();
    }

    engine::LogCapture log;
    engine::World world;
};

TEST_F(JoystickTest, SetUpCentresTheHandleHidesTheBackgroundAndPublishesTheStick) {
    JoystickRig rig(world);
    EXPECT_EQ(FloatingJoystick::instance, rig.joystick);
    // Written after the rig is built but before the first step, so the stick goes through its
    // set-up with negative values.
    rig.joystick->handleRange = -0.5f;
    rig.joystick->deadZone = -0.2f;
    world.Step(1.0f / 60.0f);

    EXPECT_FALSE(rig.background->Object().ActiveSelf());
    EXPECT_EQ(rig.background->pivot, Vec2(0.5f));
    // The rig authors the handle with anchors from 0 to 1 and an offset of (30, -20), so the
    // anchors and the position checked here must come from set-up.
    EXPECT_EQ(rig.handle->anchorMin, Vec2(0.5f));
    EXPECT_EQ(rig.handle->anchorMax, Vec2(0.5f));
    EXPECT_EQ(rig.handle->pivot, Vec2(0.5f));
    EXPECT_EQ(rig.handle->anchoredPosition, Vec2(0.0f));
    // Negative authored values act as their size.
    EXPECT_FLOAT_EQ(rig.joystick->HandleRange(), 0.5f);
    EXPECT_FLOAT_EQ(rig.joystick->DeadZone(), 0.2f);
    rig.joystick->SetDeadZone(-0.3f);
    EXPECT_FLOAT_EQ(rig.joystick->DeadZone(), 0.3f);
    // This rig has a canvas, so the error about a joystick outside one must not appear.
    EXPECT_FALSE(log.Contains("canvas"));
}

TEST_F(JoystickTest, APressPutsTheBackgroundUnderTheFingerWithNoInput) {
    for (float scale : {1.0f, 2.0f, 0.75f}) {
        // A world for each scale keeps one rig's objects away from the next. It is declared before
        // the rig, so it also outlives it.
        engine::World scaled;
        JoystickRig rig(scaled, scale);
        scaled.Step(1.0f / 60.0f);
        const Vec2 press{300.0f, 500.0f};

        rig.Press(press);

        const std::string where = "scale " + std::to_string(scale);
        EXPECT_TRUE(rig.background->Object().ActiveSelf()) << where;
        // On this overlay canvas a world position is in screen pixels, so it can be compared with
        // the press directly whatever the scale.
        const engine::Vec3 centre = rig.background->WorldPosition();
        ExpectNear({centre.x, centre.y}, press, where);
        ExpectNear(rig.joystick->Direction(), {0.0f, 0.0f}, where);
        // The first drag step measures from that centre: half a radius to the left.
        rig.Drag(press + Vec2(-0.5f * rig.RadiusPixels(), 0.0f));
        // Half a radius is 100 pixels at scale 2 and 37.5 at scale 0.75, yet the direction is -0.5
        // and the handle moves 50 canvas units both times.
        ExpectNear(rig.joystick->Direction(), {-0.5f, 0.0f}, where);
        ExpectNear(rig.handle->anchoredPosition, {-0.5f * JoystickRig::kRadius, 0.0f}, where);
    }
}

// One row of the table: the stick's settings, a push, and the input and direction it must give.
// The two results differ only in rows that snap.
struct DragCase {
    const char* name;
    float deadZone;
    AxisOptions axis;
    bool snapX;
    bool snapY;
    // Scales how far the handle travels and leaves the input alone: at 0.5 a full push still reads
    // 1, while the handle stops 50 units out.
    float handleRange;
    Vec2 offset;  // in radii from the centre
    // What the stick reads before snapping. A length equal to the dead zone counts as zero; past
    // it the value is kept and not rescaled, so 0.5 with a dead zone of 0.2 stays 0.5. A length
    // above 1 is brought down to 1, so (3, 4) gives (0.6, 0.8).
    Vec2 input;
    // With both axes in use, the angle from up decides what a snapped axis becomes: at 10 degrees
    // x drops to 0, at 45 degrees each snapped axis goes to full, and at 80 degrees y drops to 0.
    // With one axis in use only the sign counts, so -0.05 becomes -1.
    Vec2 direction;
};

// The rows also fix the order of the steps. An unused axis is zeroed before the dead zone is
// tested: with horizontal only and a dead zone of 0.5, (0.3, 0.9) becomes (0.3, 0) and reads as
// zero, although its full length of about 0.95 would have passed.
TEST_F(JoystickTest, DragStepsTurnTheOffsetIntoInput) {
    // clang-format off
    const std::vector<DragCase> cases = {
        // name, dead zone, axes, snap x, snap y, handle range, offset, input, direction
        {"full push right", 0.0f, AxisOptions::Both, false, false, 1.0f, {2.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"handle range halves the knob", 0.0f, AxisOptions::Both, false, false, 0.5f, {2.0f, 0.0f}, {1.0f, 0.0f},
         {1.0f, 0.0f}},
        {"inside the dead zone", 0.2f, AxisOptions::Both, false, false, 1.0f, {0.15f, 0.0f}, {0.0f, 0.0f},
         {0.0f, 0.0f}},
        {"on the dead zone's edge", 0.25f, AxisOptions::Both, false, false, 1.0f, {0.0f, -0.25f}, {0.0f, 0.0f},
         {0.0f, 0.0f}},
        {"past the dead zone", 0.2f, AxisOptions::Both, false, false, 1.0f, {0.5f, 0.0f}, {0.5f, 0.0f},
         {0.5f, 0.0f}},
        {"diagonal clamped to length 1", 0.0f, AxisOptions::Both, false, false, 1.0f, {3.0f, 4.0f}, {0.6f, 0.8f},
         {0.6f, 0.8f}},
        {"horizontal only", 0.0f, AxisOptions::Horizontal, false, false, 1.0f, {0.6f, 0.8f}, {0.6f, 0.0f},
         {0.6f, 0.0f}},
        {"vertical only", 0.0f, AxisOptions::Vertical, false, false, 1.0f, {0.6f, 0.8f}, {0.0f, 0.8f},
         {0.0f, 0.8f}},
        {"axis dropped before the dead zone", 0.5f, AxisOptions::Horizontal, false, false, 1.0f, {0.3f, 0.9f},
         {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"snap x, 10 degrees from up", 0.0f, AxisOptions::Both, true, true, 1.0f, AtDegreesFromUp(10.0f, 0.5f),
         AtDegreesFromUp(10.0f, 0.5f), {0.0f, 1.0f}},
        {"snap x, 45 degrees", 0.0f, AxisOptions::Both, true, false, 1.0f, AtDegreesFromUp(45.0f, 0.5f),
         AtDegreesFromUp(45.0f, 0.5f), {1.0f, AtDegreesFromUp(45.0f, 0.5f).y}},
        {"snap both, 45 degrees left", 0.0f, AxisOptions::Both, true, true, 1.0f, AtDegreesFromUp(-45.0f, 0.5f),
         AtDegreesFromUp(-45.0f, 0.5f), {-1.0f, 1.0f}},
        {"snap y, 80 degrees", 0.0f, AxisOptions::Both, false, true, 1.0f, AtDegreesFromUp(80.0f, 0.5f),
         AtDegreesFromUp(80.0f, 0.5f), {AtDegreesFromUp(80.0f, 0.5f).x, 0.0f}},
        {"snap y, 160 degrees", 0.0f, AxisOptions::Both, true, true, 1.0f, AtDegreesFromUp(160.0f, 0.5f),
         AtDegreesFromUp(160.0f, 0.5f), {0.0f, -1.0f}},
        {"snap with one axis gives the sign", 0.0f, AxisOptions::Horizontal, true, true, 1.0f, {-0.05f, 0.7f},
         {-0.05f, 0.0f}, {-1.0f, 0.0f}},
    };
    // clang-format on
    for (const DragCase& c : cases) {
        // Each row gets a fresh world, so no setting, press or handle position carries over from
        // the row before.
        engine::World caseWorld;
        JoystickRig rig(caseWorld);
        rig.joystick->deadZone = c.deadZone;
        rig.joystick->axisOptions = c.axis;
        rig.joystick->snapX = c.snapX;
        rig.joystick->snapY = c.snapY;
        rig.joystick->handleRange = c.handleRange;
        caseWorld.Step(1.0f / 60.0f);

        rig.Push(c.offset);

        ExpectNear(rig.joystick->RawInput(), c.input, std::string(c.name) + ": input");
        ExpectNear(rig.joystick->Direction(), c.direction, std::string(c.name) + ": direction");
        // The handle is placed from the clamped input, not from the snapped direction: pushed 10
        // degrees from up it sits at that angle, even where the direction reads straight up.
        ExpectNear(rig.handle->anchoredPosition, c.input * JoystickRig::kRadius * c.handleRange,
                   std::string(c.name) + ": handle");
    }
}

TEST_F(JoystickTest, DragsSetRunAndTheReleaseSetsIdleInEveryState) {
    PlayerAnimationController& character = AddCharacter();
    JoystickRig rig(world);
    world.Step(1.0f / 60.0f);
    const std::vector<GameState> states = {GameState::BeforeStart, GameState::Normal,
                                           GameState::Victory,     GameState::Failed,
                                           GameState::Finish,      GameState::TutorialPlaying};
    const std::vector<PlayerAnimStates> before = {PlayerAnimStates::Idle, PlayerAnimStates::Attack,
                                                  PlayerAnimStates::Run};
    // The outcome must be the same for all 18 pairs of game state and earlier animation, so the
    // stick may not depend on play being under way.
    for (GameState state : states) {
        for (PlayerAnimStates previous : before) {
            LevelManager::gameState = state;
            const std::string where = "state " + std::to_string(static_cast<int>(state)) + ", from " +
                                      std::to_string(static_cast<int>(previous));
            rig.Push({0.4f, 0.3f});
            EXPECT_EQ(character.currentState, PlayerAnimStates::Run) << where;
            // Puts the earlier animation back, so that the next step, a single pixel long, has to
            // set Run by itself.
            character.SetAnimState(previous);
            rig.Drag(rig.data.position + Vec2(1.0f, 0.0f));
            EXPECT_EQ(character.currentState, PlayerAnimStates::Run) << where << ": every drag step";

            // The same again for the release, which must lead to Idle from Attack as well as from
            // Run.
            character.SetAnimState(previous);
            rig.Release(rig.data.position);

            EXPECT_EQ(character.currentState, PlayerAnimStates::Idle) << where;
            EXPECT_FALSE(rig.background->Object().ActiveSelf()) << where;
            ExpectNear(rig.joystick->RawInput(), {0.0f, 0.0f}, where);
            ExpectNear(rig.handle->anchoredPosition, {0.0f, 0.0f}, where);
        }
    }
}

TEST_F(JoystickTest, AJoystickOutsideACanvasIsReportedAndStillReadsZero) {
    JoystickRig rig(world, 1.0f, false);
    world.Step(1.0f / 60.0f);

    // The missing canvas is logged and not thrown, so the test can go on to read the stick.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The Joystick is not placed inside a canvas"));
    ExpectNear(rig.joystick->Direction(), {0.0f, 0.0f}, "before any press");
}

TEST_F(JoystickTest, AStickWithoutItsPartsIgnoresThePointerAndSaysWhy) {
    JoystickRig rig(world);
    // Taken away before the first step, so the stick is without a handle from its set-up on.
    rig.joystick->handle = nullptr;
    PlayerAnimationController& character = AddCharacter();
    world.Step(1.0f / 60.0f);

    // These calls go straight to the handlers, which must return without following the null
    // handle.
    rig.Push({0.5f, 0.0f});
    rig.Release(rig.data.position);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no handle is set"));
    ExpectNear(rig.joystick->Direction(), {0.0f, 0.0f}, "without a handle");
    EXPECT_EQ(character.currentState, PlayerAnimStates::Idle);
}

// The whole road: pointer events fed to Input, routed by the UI's event system, on a canvas
// scaled by 2 (a 540 x 960 reference on a 1080 x 1920 screen).
TEST_F(JoystickTest, RealPointerEventsOnAScaledCanvasDriveTheStick) {
    PlayerAnimationController& character = AddCharacter();
    JoystickRig rig(world, 2.0f);
    const float frame = 1.0f / 60.0f;
    world.Step(frame);
    const Vec2 press{700.0f, 400.0f};

    // One frame of real input is BeginFrame, one event and a world step. The event is delivered
    // during the step, so the checks come after it.
    engine::Input::BeginFrame();
    engine::Input::PointerPress(press);
    world.Step(frame);
    const engine::Vec3 centre = rig.background->WorldPosition();
    ExpectNear({centre.x, centre.y}, press, "background under the finger");
    ExpectNear(rig.joystick->Direction(), {0.0f, 0.0f}, "at the press");

    // 100 pixels are half the background's radius of 100 canvas units at scale 2.
    engine::Input::BeginFrame();
    engine::Input::PointerDrag(press + Vec2(0.0f, 100.0f));
    world.Step(frame);
    ExpectNear(rig.joystick->Direction(), {0.0f, 0.5f}, "half a radius up");
    EXPECT_EQ(character.currentState, PlayerAnimStates::Run);

    engine::Input::BeginFrame();
    // 600 pixels are three radii of 200, cut down to 1. The position counts from the press, so the
    // 100 pixels upwards of the step before leave no trace.
    engine::Input::PointerDrag(press + Vec2(-600.0f, 0.0f));
    world.Step(frame);
    ExpectNear(rig.joystick->Direction(), {-1.0f, 0.0f}, "far left, clamped");
    // The handle's position is in canvas units, so the rim lies at 100 although it is 200 pixels
    // away on the screen.
    ExpectNear(rig.handle->anchoredPosition, {-JoystickRig::kRadius, 0.0f}, "handle at the rim");

    engine::Input::BeginFrame();
    engine::Input::PointerRelease(press + Vec2(-600.0f, 0.0f));
    world.Step(frame);
    ExpectNear(rig.joystick->Direction(), {0.0f, 0.0f}, "released");
    EXPECT_FALSE(rig.background->Object().ActiveSelf());
    EXPECT_EQ(character.currentState, PlayerAnimStates::Idle);

    // A second press elsewhere moves the stick there.
    const Vec2 second{200.0f, 1500.0f};
    engine::Input::BeginFrame();
    engine::Input::PointerPress(second);
    world.Step(frame);
    const engine::Vec3 moved = rig.background->WorldPosition();
    ExpectNear({moved.x, moved.y}, second, "second press");
}

// The stick as a scene authors it, by the registered field and value names.
TEST_F(JoystickTest, AnAuthoredStickLoadsFromASceneAndSnaps) {
    // The scene names its components by type, so the engine's own must be registered before Build,
    // besides the player's from SetUp.
    engine::EngineComponents::Register();
    // No rig is built in this test, so the input state and the screen size are prepared here.
    engine::Input::Reset();
    engine::Input::SetScreenSize(JoystickRig::kScreen);
    // Links between objects are written as paths from the scene's root, and an enum value by its
    // name. The canvas has no scaler, so one canvas unit is one pixel in the numbers below.
    engine::SceneData scene = engine::SceneLoader::Build(engine::Json::parse(R"({
      "name": "Stick",
      "objects": [{
        "name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [{
          "name": "Joystick",
          "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "FloatingJoystick", "fields": {
              "handleRange": 0.8, "deadZone": 0.1, "axisOptions": "Vertical", "snapX": false, "snapY": true,
              "background": "Canvas/Joystick/Background", "handle": "Canvas/Joystick/Background/Handle"}}
          ],
          "children": [{
            "name": "Background",
            "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image"}],
            "children": [{"name": "Handle",
                          "components": [{"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
                                         {"type": "Image"}]}]
          }]
        }]
      }]
    })"),
                                                         "stick.json");
    // The world takes over the root objects, so scene.roots is not to be used after the move.
    world.AdoptScene(std::move(scene.roots));
    world.Step(1.0f / 60.0f);
    // With no rig to hold a pointer, the stick is found through its static instance. The ASSERT
    // lines end the test before a null pointer is followed.
    FloatingJoystick* stick = FloatingJoystick::instance;
    ASSERT_NE(stick, nullptr);
    ASSERT_NE(stick->background, nullptr);
    EXPECT_EQ(stick->background->Object().Name(), "Background");
    EXPECT_FALSE(stick->background->Object().ActiveSelf());

    // Filling in the position is enough: the handlers measure from the background's centre and not
    // from the event's delta.
    engine::PointerEventData data;
    data.position = {500.0f, 500.0f};
    stick->OnPointerDown(data);
    data.position = {530.0f, 560.0f};
    stick->OnDrag(data);

    // The finger moves (30, 60) from the press. Vertical alone leaves 60 / 100 = 0.6, well past
    // the dead zone of 0.1.
    ExpectNear(stick->RawInput(), {0.0f, 0.6f}, "vertical only");
    ExpectNear(stick->Direction(), {0.0f, 1.0f}, "snapped up");
    // 0.6 * 100 * 0.8 = 48 units, again from the input before snapping; the snapped value of 1
    // would put the handle at 80.
    ExpectNear(stick->handle->anchoredPosition, {0.0f, 0.6f * 100.0f * 0.8f}, "handle");
}

}  // namespace
}  // namespace stackfort::test
