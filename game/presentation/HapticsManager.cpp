/*
 * Passes a pattern on to the platform while the vibration setting reads exactly 1, and silently
 * drops it at any other value.
 */
#include "game/presentation/HapticsManager.h"

#include "engine/audio/Haptics.h"
#include "game/core/GameManager.h"

namespace stackfort {

void HapticsManager::Haptic(engine::HapticPattern type, bool /*defaultToRegularVibrate*/, bool /*alsoRumble*/,
                            engine::SceneObject* /*hostObject*/, int /*controllerID*/) {
    if (GameManager::Vibration() != 1) {
        return;
    }
    engine::Haptics::Play(type);
}

}  // namespace stackfort
