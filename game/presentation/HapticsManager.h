#pragma once
#include "engine/audio/HapticPattern.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

// Phone-style vibration feedback, gated by the vibration setting.
class HapticsManager {
public:
    HapticsManager() = delete;

    // Plays `type` only when the vibration setting is exactly 1 (read on every call). The
    // platform's patterns rumble the first game controller and take no further options, so
    // the other arguments are accepted for callers and have no effect.
    static void Haptic(engine::HapticPattern type, bool defaultToRegularVibrate = false,
                       bool alsoRumble = false, engine::SceneObject* hostObject = nullptr,
                       int controllerID = -1);
};

}  // namespace stackfort
