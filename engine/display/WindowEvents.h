#pragma once
#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Key.h"
#include "engine/core/Math.h"

namespace engine {

// Turns SDL events into Input calls. The mouse's left button acts as one finger; on a touch
// screen the first finger down does, until it lifts. Positions become pixels with the origin at
// the bottom left. Pure translation (no window needed), so it is tested headless.
class WindowEvents {
public:
    // What the window itself has to do about an event.
    struct Outcome {
        bool quit = false;
        bool toggleFullscreen = false;
        bool resized = false;
    };

    // The window's size in SDL's coordinates and its drawable size in pixels (they differ on
    // high-density screens).
    void SetSizes(Vec2 windowSize, Vec2 drawablePixels);
    Vec2 DrawablePixels() const { return drawable_; }

    Outcome Handle(const SDL_Event& event);

    static std::optional<Key> KeyFromSdl(SDL_Keycode code);

private:
    Vec2 MousePixels(int x, int y) const;
    Vec2 FingerPixels(float x, float y) const;

    Vec2 window_{1.0f};
    Vec2 drawable_{1.0f};
    bool mouseHeld_ = false;
    std::optional<SDL_FingerID> finger_;
};

}  // namespace engine
