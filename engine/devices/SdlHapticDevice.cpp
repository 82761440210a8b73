/*
 * Turns a rumble request into an SDL call, setting up what it needs on the way. Rumble first has
 * EnsureSubsystem start SDL's controller support, then has Controller return the held controller
 * or look for another. Close undoes both steps, and the destructor runs it too.
 */
#include "engine/devices/SdlHapticDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

// Maps 0 to 1 onto SDL's 16-bit range; adding 0.5 rounds, so 0.5 becomes 32768 and 1 stays 65535.
Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

SdlHapticDevice::~SdlHapticDevice() {
    Close();
}

bool SdlHapticDevice::Rumble(const HapticRumble& rumble) {
    if (!EnsureSubsystem()) {
        return false;
    }
    SDL_GameController* controller = Controller();
    return controller != nullptr &&
           SDL_GameControllerRumble(controller, Motor(rumble.lowFrequency), Motor(rumble.highFrequency),
                                    rumble.durationMs) == 0;
}

void SdlHapticDevice::Close() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    initialised_ = false;
    // Lets a later Rumble start the subsystem again, even after a failed start.
    triedInit_ = false;
}

bool SdlHapticDevice::EnsureSubsystem() {
    if (!triedInit_) {
        // Set before the attempt, so a failure is logged once and not retried until Close.
        triedInit_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            initialised_ = true;
        } else {
            Log::Info(std::string("haptics: no game controller support (") + SDL_GetError() +
                      "); not vibrating");
        }
    }
    return initialised_;
}

// The first connected controller, reopened when the one held was unplugged.
SDL_GameController* SdlHapticDevice::Controller() {
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_TRUE) {
        return controller_;
    }
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    // Refreshes SDL's device state, so a controller plugged in since is counted.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_ != nullptr) {
                break;
            }
        }
    }
    return controller_;
}

}  // namespace engine
