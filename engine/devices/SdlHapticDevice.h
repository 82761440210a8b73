#pragma once
#include "engine/audio/HapticDevice.h"

struct _SDL_GameController;

namespace engine {

// Rumble on the first connected SDL game controller. SDL's controller subsystem starts on the
// first Rumble; when it fails, or no controller is connected, nothing vibrates. A controller
// that was unplugged is replaced by the next one connected.
class SdlHapticDevice : public HapticDevice {
public:
    SdlHapticDevice() = default;
    ~SdlHapticDevice() override;

    bool Rumble(const HapticRumble& rumble) override;
    // Closes the controller and SDL's controller subsystem if Rumble opened them.
    void Close() override;

private:
    bool EnsureSubsystem();
    _SDL_GameController* Controller();

    bool triedInit_ = false;
    bool initialised_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
