#include "engine/audio/Haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/services/Log.h"

namespace engine {

namespace {

struct HapticState {
    bool deviceEnabled = true;
    bool triedInit = false;
    bool initialised = false;
    SDL_GameController* controller = nullptr;
    std::vector<Haptics::Call> calls;
};

HapticState& State() {
    static HapticState state;
    return state;
}

Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

bool EnsureSubsystem(HapticState& state) {
    if (!state.triedInit) {
        state.triedInit = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            state.initialised = true;
        } else {
            Log::Info(std::string("haptics: no game controller support (") + SDL_GetError() +
                      "); not vibrating");
        }
    }
    return state.initialised;
}

// The first connected controller, reopened when the one held was unplugged.
SDL_GameController* Controller(HapticState& state) {
    if (state.controller != nullptr && SDL_GameControllerGetAttached(state.controller) == SDL_TRUE) {
        return state.controller;
    }
    if (state.controller != nullptr) {
        SDL_GameControllerClose(state.controller);
        state.controller = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            state.controller = SDL_GameControllerOpen(i);
            if (state.controller != nullptr) {
                break;
            }
        }
    }
    return state.controller;
}

}  // namespace

HapticRumble Haptics::RumbleFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Success:
            return {0.30f, 0.80f, 180};
        case HapticPattern::LightImpact:
            return {0.00f, 0.35f, 40};
        case HapticPattern::MediumImpact:
            return {0.35f, 0.55f, 70};
        case HapticPattern::HeavyImpact:
            return {0.90f, 0.40f, 110};
        case HapticPattern::RigidImpact:
            return {0.15f, 1.00f, 50};
        case HapticPattern::SoftImpact:
            return {0.45f, 0.00f, 90};
    }
    return {};
}

void Haptics::Play(HapticPattern pattern) {
    HapticState& state = State();
    const HapticRumble rumble = RumbleFor(pattern);
    bool delivered = false;
    if (state.deviceEnabled && EnsureSubsystem(state)) {
        if (SDL_GameController* controller = Controller(state)) {
            delivered = SDL_GameControllerRumble(controller, Motor(rumble.lowFrequency),
                                                 Motor(rumble.highFrequency), rumble.durationMs) == 0;
        }
    }
    state.calls.push_back(Call{pattern, rumble, delivered});
}

void Haptics::SetDeviceEnabled(bool enabled) {
    State().deviceEnabled = enabled;
    if (!enabled) {
        Shutdown();
    }
}

const std::vector<Haptics::Call>& Haptics::Recorded() {
    return State().calls;
}

void Haptics::ClearRecord() {
    State().calls.clear();
}

void Haptics::Shutdown() {
    HapticState& state = State();
    if (state.controller != nullptr) {
        SDL_GameControllerClose(state.controller);
        state.controller = nullptr;
    }
    if (state.initialised) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state.initialised = false;
    state.triedInit = false;
}

}  // namespace engine
