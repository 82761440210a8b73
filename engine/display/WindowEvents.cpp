/*
 * Translates one SDL event at a time into Input calls for the pointer, keys, text and stick, and
 * hands back in an Outcome what the window itself must act on. Mouse and finger share a single
 * pointer: a press from one is ignored while the other is down, so Input sees a press, its drags
 * and its release in order. Positions are scaled by the sizes from SetSizes, which has to be
 * called before the first event and again after each resize, because both sizes start as 1 by 1.
 */
#include "engine/display/WindowEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"

namespace engine {

void WindowEvents::SetSizes(Vec2 windowSize, Vec2 drawablePixels) {
    // At least 1 in each direction, so that MousePixels never divides by zero, even if a size of 0
    // by 0 is passed in.
    window_ = glm::max(windowSize, Vec2(1.0f));
    drawable_ = glm::max(drawablePixels, Vec2(1.0f));
}

// Scales from window coordinates to pixels and turns y over. With a 540x960 window and 1080x1920
// pixels the scale is 2: (10, 0) at the top becomes (20, 1919), and (10, 959) at the bottom
// becomes (20, 1).
Vec2 WindowEvents::MousePixels(int x, int y) const {
    const Vec2 scale = drawable_ / window_;
    return Vec2(static_cast<float>(x) * scale.x, drawable_.y - 1.0f - static_cast<float>(y) * scale.y);
}

// SDL gives finger positions as fractions of the window, so only the drawable size matters here:
// (0.5, 0.25) on 1080x1920 becomes (540, 1440).
Vec2 WindowEvents::FingerPixels(float x, float y) const {
    return Vec2(x * drawable_.x, (1.0f - y) * drawable_.y);
}

WindowEvents::Outcome WindowEvents::Handle(const SDL_Event& event) {
    Outcome outcome;
    switch (event.type) {
        case SDL_QUIT:
            outcome.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                outcome.quit = true;
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       event.window.event == SDL_WINDOWEVENT_RESIZED) {
                // SDL can send both kinds for one resize, so this may be set twice in a row. The
                // sizes here stay as they were until the caller passes new ones to SetSizes.
                outcome.resized = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events below handle those.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !finger_ && !mouseHeld_) {
                mouseHeld_ = true;
                Input::PointerPress(MousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only between a press and its release; a hovering mouse sends nothing
            // to Input.
            if (mouseHeld_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                Input::PointerDrag(MousePixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                mouseHeld_) {
                mouseHeld_ = false;
                Input::PointerRelease(MousePixels(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored while one is tracked. A second finger that is already
            // down does not take over when the first lifts; it has to press again.
            if (!finger_ && !mouseHeld_) {
                finger_ = event.tfinger.fingerId;
                Input::PointerPress(FingerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (finger_ && *finger_ == event.tfinger.fingerId) {
                Input::PointerDrag(FingerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (finger_ && *finger_ == event.tfinger.fingerId) {
                finger_.reset();
                Input::PointerRelease(FingerPixels(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key makes SDL repeat the event; only the first one counts, so F11 held
            // down toggles full screen once.
            if (event.key.repeat == 0) {
                if (const auto key = KeyFromSdl(event.key.keysym.sym)) {
                    Input::KeyDown(*key);
                    outcome.toggleFullscreen = *key == Key::F11;
                }
            }
            break;
        case SDL_TEXTINPUT:
            Input::TypeText(event.text.text);
            break;
        case SDL_KEYUP:
            if (const auto key = KeyFromSdl(event.key.keysym.sym)) {
                Input::KeyUp(*key);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            outcome.controllerAdded = event.cdevice.which;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            outcome.controllerRemoved = event.cdevice.which;
            // Without this the last tilt would stay in force after the controller is gone. Pulling
            // out another controller leaves the stick alone.
            if (steeringController_ == event.cdevice.which) {
                steeringController_.reset();
                stick_ = Vec2(0.0f);
                Input::SetStick(stick_);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // A different controller takes over from a centred stick, so that its x is never
                // combined with the old one's y.
                if (steeringController_ != event.caxis.which) {
                    steeringController_ = event.caxis.which;
                    stick_ = Vec2(0.0f);
                }
                // SDL's y grows downwards; the game's grows upwards.
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    stick_.x = StickAxis(event.caxis.value);
                } else {
                    stick_.y = -StickAxis(event.caxis.value);
                }
                // SDL reports one axis per event, so stick_ keeps the other axis and Input gets
                // both together.
                Input::SetStick(stick_);
            }
            break;
        default:
            break;
    }
    return outcome;
}

float WindowEvents::StickAxis(Sint16 raw) {
    constexpr float kDeadZone = 0.15f;
    // The raw range is lopsided: -32768 would give slightly less than -1, hence the clamp.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(value) <= kDeadZone) {
        return 0.0f;
    }
    // Rescaled so that input starts at 0 just past the dead zone.
    return (value - std::copysign(kDeadZone, value)) / (1.0f - kDeadZone);
}

std::optional<Key> WindowEvents::KeyFromSdl(SDL_Keycode code) {
    // The three ranges are mapped by offset, so Key must list A to Z, Num0 to Num9 and F1 to F12
    // without gaps and in SDL's order: SDLK_c is Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
