#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Key.h"
#include "engine/core/Math.h"

namespace engine {

enum class PointerAction { Press, Drag, Release };

// One pointer event of the frame, in screen pixels with the origin at the bottom left.
struct PointerEvent {
    PointerAction action;
    Vec2 position;
};

// Keyboard, pointer and controller-stick state of the current frame. The window backend and input scripts
// feed it through the same calls, so a scripted run and a played one take the same path. The mouse acts as
// one finger; touch screens feed their first finger.
class Input {
public:
    // Called once at the start of every frame, before the frame's events are fed.
    static void BeginFrame();
    static void Reset();

    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // Text typed this frame (UTF-8, as the keyboard layout makes it), for text entry.
    static void TypeText(std::string_view text);
    static void PointerPress(Vec2 position);
    static void PointerDrag(Vec2 position);
    static void PointerRelease(Vec2 position);
    // A game controller's left stick, each axis -1 to 1 with up positive; zero when none is
    // plugged in. It keeps its value from frame to frame until the next change.
    static void SetStick(Vec2 value);

    // True in the frame the key went down. Both report nothing while the keyboard is captured,
    // nor in the frame a capture ends, so keys typed into a text field never reach shortcuts.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static const std::string& TypedText();

    // A text field takes the keyboard while it is open; it reads keys through GetCapturedKeyDown.
    static void CaptureKeyboard(bool captured);
    static bool KeyboardCaptured();
    static bool GetCapturedKeyDown(Key key);
    static bool PointerHeld();
    static bool PointerPressedThisFrame();
    static bool PointerReleasedThisFrame();
    static Vec2 PointerPosition();
    static Vec2 Stick();
    // Every pointer event of this frame in order, for the UI's event dispatch.
    static const std::vector<PointerEvent>& PointerEvents();

    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 size);
};

}  // namespace engine
