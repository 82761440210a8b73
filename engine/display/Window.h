#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/display/WindowEvents.h"

namespace engine {

// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy).
// Portrait by default: 9:16, as tall as the display's usable area allows. Resizable; F11 toggles
// full screen. Its events feed Input (see WindowEvents), and its size is Input's screen size.
class Window {
public:
    struct Options {
        std::string title = "Game";
        // A size in pixels instead of the portrait default.
        std::optional<Vec2> size;
        bool vsync = true;
    };

    // Nothing, with `error` saying why, when there is no display or no GL 3.3 context.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds every pending event to Input; false once the window was asked to close.
    bool PumpEvents();
    void SwapBuffers();
    // The drawable area in pixels.
    Vec2 DrawableSize() const;
    void ToggleFullscreen();
    // Turns waiting for the display's refresh on or off; false when the driver cannot.
    bool SetVsync(bool enabled);
    // Tells Input the drawable size again (after something else set the screen size).
    void RefreshSizes();
    // "1080x1920, OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (...)", for the log.
    std::string Description() const;

private:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_;
    SDL_GLContext context_;
    WindowEvents events_;
    bool fullscreen_ = false;
    // Game controllers, started after the first frame and opened as they are plugged in.
    void StartControllers();
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    std::vector<SDL_GameController*> controllers_;
    bool controllersTried_ = false;
    bool controllersStarted_ = false;
    std::uint64_t framesSwapped_ = 0;
};

}  // namespace engine
