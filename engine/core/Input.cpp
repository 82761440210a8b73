/*
 * Holds the current input in one static record that the feeding calls write and the queries read.
 * BeginFrame has to run before a frame's events are fed, because it clears what lasts one frame
 * (new key presses, typed text, pointer events and flags), while held keys, pointer position and
 * stick carry over. Keyboard capture mutes the ordinary key queries; GetCapturedKeyDown reads the
 * same presses unfiltered.
 */
#include "engine/core/Input.h"

#include "engine/services/ProcessState.h"

namespace engine {

namespace {
struct State {
    std::set<Key> held;
    std::set<Key> downThisFrame;
    std::string typed;
    bool captured = false;
    // Stays set for the rest of the frame in which a capture ends.
    bool swallowKeys = false;
    std::vector<PointerEvent> events;
    bool pointerHeld = false;
    bool pressed = false;
    bool released = false;
    Vec2 pointer{0.0f};
    Vec2 stick{0.0f};
    Vec2 screen{1080.0f, 1920.0f};
};
// Built on first call, so another static initialiser can use it at any point.
State& S() {
    static State state;
    return state;
}
// Unlike Input::Reset, this also forgets the screen size.
const bool stateResets = ProcessState::AddReset([] { S() = State{}; });
}  // namespace

void Input::BeginFrame() {
    State& s = S();
    s.downThisFrame.clear();
    s.typed.clear();
    s.swallowKeys = s.captured;
    s.events.clear();
    s.pressed = false;
    s.released = false;
}

void Input::Reset() {
    // Carried across the wipe; otherwise the size would fall back to the 1080 by 1920 default.
    const Vec2 screen = S().screen;
    S() = State{};
    S().screen = screen;
}

void Input::KeyDown(Key key) {
    // Insertion succeeds only for a key not yet held, so keyboard auto-repeat gives no second
    // key-down.
    if (S().held.insert(key).second) {
        S().downThisFrame.insert(key);
    }
}

void Input::KeyUp(Key key) {
    // downThisFrame is left alone, so a key pressed and released within one frame still reports as
    // down.
    S().held.erase(key);
}

void Input::TypeText(std::string_view text) {
    S().typed += text;
}

const std::string& Input::TypedText() {
    return S().typed;
}

void Input::CaptureKeyboard(bool captured) {
    State& s = S();
    s.captured = captured;
    // Never cleared here: a capture that starts and ends within one frame still mutes the ordinary
    // queries until the next BeginFrame.
    s.swallowKeys = s.swallowKeys || captured;
}

bool Input::KeyboardCaptured() {
    return S().captured;
}

bool Input::GetCapturedKeyDown(Key key) {
    return S().downThisFrame.count(key) > 0;
}

void Input::PointerPress(Vec2 position) {
    State& s = S();
    s.pointerHeld = true;
    s.pressed = true;
    s.pointer = position;
    s.events.push_back({PointerAction::Press, position});
}

void Input::PointerDrag(Vec2 position) {
    State& s = S();
    if (!s.pointerHeld) {
        return;  // a move without a press is a hover; fingers don't hover
    }
    s.pointer = position;
    s.events.push_back({PointerAction::Drag, position});
}

void Input::PointerRelease(Vec2 position) {
    State& s = S();
    // Without a press there is nothing to release, so each Release event closes an earlier Press.
    if (!s.pointerHeld) {
        return;
    }
    s.pointerHeld = false;
    s.released = true;
    s.pointer = position;
    s.events.push_back({PointerAction::Release, position});
}

void Input::SetStick(Vec2 value) {
    // Clamped per axis, not by length, so a full diagonal stays (1, 1).
    S().stick = glm::clamp(value, Vec2(-1.0f), Vec2(1.0f));
}

bool Input::GetKeyDown(Key key) {
    return !S().swallowKeys && S().downThisFrame.count(key) > 0;
}
bool Input::GetKey(Key key) {
    return !S().swallowKeys && S().held.count(key) > 0;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
bool Input::PointerPressedThisFrame() {
    return S().pressed;
}
bool Input::PointerReleasedThisFrame() {
    return S().released;
}
Vec2 Input::PointerPosition() {
    return S().pointer;
}
Vec2 Input::Stick() {
    return S().stick;
}
const std::vector<PointerEvent>& Input::PointerEvents() {
    return S().events;
}
Vec2 Input::ScreenSize() {
    return S().screen;
}
void Input::SetScreenSize(Vec2 size) {
    S().screen = size;
}

}  // namespace engine
