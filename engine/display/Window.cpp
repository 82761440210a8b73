#include "engine/display/Window.h"

#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Input.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// 9:16, as large as fits in the display's usable area.
Vec2 PortraitSize() {
    SDL_Rect usable{0, 0, 1080, 1920};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = SDL_Rect{0, 0, 540, 960};
    }
    float height = static_cast<float>(usable.h);
    float width = std::floor(height * 9.0f / 16.0f);
    if (width > static_cast<float>(usable.w)) {
        width = static_cast<float>(usable.w);
        height = std::floor(width * 16.0f / 9.0f);
    }
    return Vec2(width, height);
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Mesa's software rasterizer starts one fill thread per core. They then compete with the game's
// own thread, which submits every draw call, and with the display server, which takes each
// frame: leaving those two a core each made frames faster and steadier on a busy machine. A
// value the player set is kept, and other drivers never read the variable. Must run before the
// GL driver is loaded and before any other thread starts.
void LeaveCoresToSubmitAndDisplay() {
    // The cores this process may run on (a CPU affinity mask can hold fewer than the machine).
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0
                          ? CPU_COUNT(&allowed)
                          : static_cast<int>(std::thread::hardware_concurrency());
    if (cores > 4) {
        setenv("LP_NUM_THREADS", std::to_string(cores - 2).c_str(), 0);
    }
}
}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    LeaveCoresToSubmitAndDisplay();
    // The mouse and the touch screen each feed Input once: no synthesized duplicates.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SdlError("cannot start SDL's video");
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const Vec2 size = options.size ? *options.size : PortraitSize();
    SDL_Window* window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
        static_cast<int>(size.y), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        *error = SdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        *error = SdlError("cannot make an OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    std::unique_ptr<Window> result(new Window(window, context));
    result->SetVsync(options.vsync);
    result->RefreshSizes();
    return result;
}

Window::~Window() {
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (controllersStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSizes() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int pw = 0;
    int ph = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    events_.SetSizes(Vec2(static_cast<float>(w), static_cast<float>(h)),
                     Vec2(static_cast<float>(pw), static_cast<float>(ph)));
    Input::SetScreenSize(Vec2(static_cast<float>(std::max(pw, 1)), static_cast<float>(std::max(ph, 1))));
}

void Window::StartControllers() {
    controllersTried_ = true;
    // Controllers already plugged in arrive as added events, like those plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(SdlError("no game controller steering: cannot start SDL's game controllers"));
        return;
    }
    controllersStarted_ = true;
}

void Window::OpenController(int deviceIndex) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(controller);
        Log::Info(std::string("Game controller connected: ") + SDL_GameControllerName(controller));
    }
}

void Window::CloseController(SDL_JoystickID id) {
    std::erase_if(controllers_, [id](SDL_GameController* controller) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != id) {
            return false;
        }
        SDL_GameControllerClose(controller);
        return true;
    });
}

bool Window::PumpEvents() {
    // After the first frame is drawn, so that a cold start does not wait for the device scan.
    if (!controllersTried_ && framesSwapped_ > 0) {
        StartControllers();
    }
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const WindowEvents::Outcome outcome = events_.Handle(event);
        open = open && !outcome.quit;
        if (outcome.resized) {
            RefreshSizes();
        }
        if (outcome.toggleFullscreen) {
            ToggleFullscreen();
        }
        if (outcome.controllerAdded) {
            OpenController(*outcome.controllerAdded);
        }
        if (outcome.controllerRemoved) {
            CloseController(*outcome.controllerRemoved);
        }
    }
    return open;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    ++framesSwapped_;
}

Vec2 Window::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(SdlError("Cannot switch full screen"));
        fullscreen_ = !fullscreen_;
    }
    RefreshSizes();
}

std::string Window::Description() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const Vec2 pixels = DrawableSize();
    return std::to_string(static_cast<int>(pixels.x)) + "x" + std::to_string(static_cast<int>(pixels.y)) +
           ", OpenGL " + (version != nullptr ? version : "?") + " on " +
           (renderer != nullptr ? renderer : "?");
}

bool Window::SetVsync(bool enabled) {
    return SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0;
}

}  // namespace engine
