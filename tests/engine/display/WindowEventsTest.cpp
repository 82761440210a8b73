/*
 * Feeds hand-built SDL events to a WindowEvents object and checks what comes out on two sides: the
 * state kept by Input, and the result that Handle returns for things the window's owner must act
 * on, such as quitting, resizing or opening a controller. No window or device is needed, since
 * each helper fills in just the fields its kind of event uses. Input is shared static state, so
 * the fixture resets it around each test. Within a test no new frame begins, so pointer events and
 * typed text add up.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Input.h"
#include "engine/display/WindowEvents.h"

namespace engine {
namespace {

// Coordinates are in window points from the top left. The last argument is SDL's mouse id, which
// marks a mouse event made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger positions are fractions of the window from 0 to 1, not points, so they scale by the
// drawable size directly.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event ControllerAxis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}
// SDL gives this field two meanings: a device index when a controller is added, an instance id
// when one is removed. Axis events carry the instance id too.
SDL_Event ControllerDevice(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

class WindowEventsTest : public ::testing::Test {
protected:
    // Input is cleared before the frame starts, so keys, pointer or stick left by an earlier test
    // cannot leak in.
    void SetUp() override {
        Input::Reset();
        Input::BeginFrame();
        // A high-density screen: the drawable has twice the window's points.
        events.SetSizes(Vec2(540.0f, 960.0f), Vec2(1080.0f, 1920.0f));
    }
    void TearDown() override { Input::Reset(); }
    WindowEvents events;
};

TEST_F(WindowEventsTest, MouseActsAsOneFingerInPixelsFromTheBottomLeft) {
    events.Handle(MouseMotion(10, 10));  // not held: no drag
    events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 0));
    events.Handle(MouseMotion(150, 480));
    events.Handle(MouseButton(SDL_MOUSEBUTTONUP, 200, 959));
    const auto& pointer = Input::PointerEvents();
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].action, PointerAction::Press);
    // Points double to pixels and y is flipped within the 1920 rows: 1919 - 2 * 0 = 1919. Likewise
    // y = 480 gives 1919 - 960 = 959, and y = 959 gives 1.
    EXPECT_EQ(pointer[0].position, Vec2(200.0f, 1919.0f));  // the top row
    EXPECT_EQ(pointer[1].action, PointerAction::Drag);
    EXPECT_EQ(pointer[1].position, Vec2(300.0f, 959.0f));
    EXPECT_EQ(pointer[2].action, PointerAction::Release);
    EXPECT_EQ(pointer[2].position, Vec2(400.0f, 1.0f));
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(WindowEventsTest, OtherButtonsAndTouchSynthesizedMiceAreIgnored) {
    events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // Neither press above may count as holding the pointer, or this motion would come out as a
    // drag.
    events.Handle(MouseMotion(20, 20));
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST_F(WindowEventsTest, OnlyTheFirstFingerDownIsThePointer) {
    events.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    events.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    events.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    events.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    events.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    events.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));  // the mouse waits for the finger
    events.Handle(Finger(SDL_FINGERUP, 7, 0.75f, 1.0f));
    const auto& pointer = Input::PointerEvents();
    ASSERT_EQ(pointer.size(), 3u);
    EXPECT_EQ(pointer[0].action, PointerAction::Press);
    // x is 0.25 * 1080 = 270 and y is (1 - 0.25) * 1920 = 1440. Unlike the mouse there is no row
    // to subtract, so a finger at y = 1 lands on 0.
    EXPECT_EQ(pointer[0].position, Vec2(270.0f, 1440.0f));
    EXPECT_EQ(pointer[1].position, Vec2(540.0f, 960.0f));
    EXPECT_EQ(pointer[2].action, PointerAction::Release);
    EXPECT_EQ(pointer[2].position, Vec2(810.0f, 0.0f));
    // Once the first finger lifts, a new one (or the mouse) may take over.
    events.Handle(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    // The three earlier events are still in the list, so the new press makes four.
    EXPECT_EQ(Input::PointerEvents().size(), 4u);
}

TEST_F(WindowEventsTest, KeysReachInputAndF11AsksForFullScreen) {
    EXPECT_FALSE(events.Handle(KeyEvent(SDL_KEYDOWN, SDLK_t)).toggleFullscreen);
    EXPECT_TRUE(Input::GetKeyDown(Key::T));
    // F11 is reported in the result for the caller to act on; nothing is switched inside Handle as
    // far as this test looks.
    EXPECT_TRUE(events.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
    // Auto-repeat is not a new press.
    EXPECT_FALSE(events.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F11, 1)).toggleFullscreen);
    events.Handle(KeyEvent(SDL_KEYUP, SDLK_t));
    EXPECT_FALSE(Input::GetKey(Key::T));
}

TEST_F(WindowEventsTest, TypedTextReachesInput) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "ab-1");
    events.Handle(typed);
    // The second piece is one character of two UTF-8 bytes. It must be appended unchanged after
    // the first piece, not replace it.
    std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", "\xC3\xA9");
    events.Handle(typed);
    EXPECT_EQ(Input::TypedText(), "ab-1\xC3\xA9");
}

TEST_F(WindowEventsTest, KeyNamesMapOneToOne) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    for (const Case c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0},
                         Case{SDLK_9, Key::Num9}, Case{SDLK_SPACE, Key::Space}, Case{SDLK_k, Key::K},
                         Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}, Case{SDLK_ESCAPE, Key::Escape},
                         Case{SDLK_LEFT, Key::Left}, Case{SDLK_BACKQUOTE, Key::Backquote}}) {
        EXPECT_EQ(WindowEvents::KeyFromSdl(c.code), c.key) << c.code;
    }
    // A key without a counterpart gives no value instead of a wrong key.
    EXPECT_EQ(WindowEvents::KeyFromSdl(SDLK_LSHIFT), std::nullopt);
}

// The numbers fit a dead zone of 0.15 with the rest stretched to the full range: 3000 / 32767 is
// about 0.09 and reads 0, while 0.575 reads (0.575 - 0.15) / 0.85 = 0.5.
TEST_F(WindowEventsTest, TheLeftStickSteersWithUpPositiveAndADeadZone) {
    struct Case {
        Sint16 x;
        Sint16 y;
        Vec2 stick;
    };
    // SDL's y axis grows downwards; small values are drift.
    for (const Case c :
         {Case{32767, 0, {1.0f, 0.0f}}, Case{0, -32768, {0.0f, 1.0f}}, Case{-32768, 32767, {-1.0f, -1.0f}},
          Case{3000, -3000, {0.0f, 0.0f}}, Case{0, 0, {0.0f, 0.0f}}}) {
        // Both axes are sent in each round because the stick keeps its last values; sending one
        // alone would mix two cases.
        events.Handle(ControllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        events.Handle(ControllerAxis(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
        EXPECT_NEAR(Input::Stick().x, c.stick.x, 1e-4f) << c.x << ", " << c.y;
        EXPECT_NEAR(Input::Stick().y, c.stick.y, 1e-4f) << c.x << ", " << c.y;
    }
    // Half-way past the dead zone reads half.
    events.Handle(ControllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(32767 * 0.575f)));
    EXPECT_NEAR(Input::Stick().x, 0.5f, 1e-3f);
    // The right stick and the triggers do not steer.
    events.Handle(ControllerAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    // Full deflection on these axes would show up clearly in the two checks below if it were taken
    // for steering.
    events.Handle(ControllerAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_NEAR(Input::Stick().y, 0.0f, 1e-4f);
    EXPECT_NEAR(Input::Stick().x, 0.5f, 1e-3f);
}

TEST_F(WindowEventsTest, ControllersComeAndGoAndAnUnpluggedOneStopsSteering) {
    EXPECT_EQ(events.Handle(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 0)).controllerAdded, 0);
    // Controller 7 is now the one that steers, and its x of 1 must survive the removal of 8.
    events.Handle(ControllerAxis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // Another controller's unplugging leaves the steering one alone.
    EXPECT_EQ(events.Handle(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, 8)).controllerRemoved, 8);
    EXPECT_EQ(Input::Stick(), Vec2(1.0f, 0.0f));
    // The last one moved steers: its own values, not a mix with the first's.
    events.Handle(ControllerAxis(8, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    // x is back to 0 although controller 7 never sent a release, so the values are kept apart by
    // controller.
    EXPECT_EQ(Input::Stick(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(events.Handle(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, 8)).controllerRemoved, 8);
    EXPECT_EQ(Input::Stick(), Vec2(0.0f))
        << "a controller pulled out mid-push must not keep the character running";
}

TEST_F(WindowEventsTest, CloseAndResizeAreTheWindowsBusiness) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(events.Handle(quit).quit);
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(events.Handle(window).quit);
    // The same event is reused with a new subtype. The size change is only reported here; the new
    // sizes reach WindowEvents through SetSizes.
    window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_TRUE(events.Handle(window).resized);
}

}  // namespace
}  // namespace engine
