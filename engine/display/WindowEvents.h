#pragma once
#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Key.h"
#include "engine/core/Math.h"

namespace engine {

// Turns SDL events into Input calls. The mouse's left button acts as one finger; on a touch
// screen the first finger down does, until it lifts. A game controller's left stick feeds
// Input's stick. Positions become pixels with the origin at
// the bottom left. Pure translation (no window needed), so it is tested headless.
class WindowEvents {
public:
    // What the window itself has to do about an event.
    struct Outcome {
        bool quit = false;
        bool toggleFullscreen = false;
        bool resized = false;
        // A game controller was plugged in (its device index) or pulled out (its instance id):
        // the window opens or closes it, since only an open controller reports its stick.
        std::optional<int> controllerAdded;
        std::optional<SDL_JoystickID> controllerRemoved;
    };

    // The window's size in SDL's coordinates and its drawable size in pixels (they differ on
    // high-density screens).
    void SetSizes(Vec2 windowSize, Vec2 drawablePixels);
    Vec2 DrawablePixels() const { return drawable_; }

    Outcome Handle(const SDL_Event& event);

    static std::optional<Key> KeyFromSdl(SDL_Keycode code);
    // A stick axis's raw value as -1 to 1, with a dead zone against the drift of worn sticks.
    static float StickAxis(Sint16 raw);

private:
    Vec2 MousePixels(int x, int y) const;
    Vec2 FingerPixels(float x, float y) const;

    Vec2 window_{1.0f};
    Vec2 drawable_{1.0f};
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;
    // The controller whose left stick steers: the last one moved.
    std::optional<SDL_JoystickID> steeringController_;
    Vec2 stick_{0.0f};
};

}  // namespace engine
