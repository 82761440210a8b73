#pragma once
#include "engine/audio/HapticRumble.h"

namespace engine {

// A device that vibrates, installed into Haptics by the side of the program that has one (the
// windowed runner installs SDL's game controllers). Main thread only.
class HapticDevice {
public:
    HapticDevice() = default;
    HapticDevice(const HapticDevice&) = delete;
    HapticDevice& operator=(const HapticDevice&) = delete;
    virtual ~HapticDevice() = default;

    // Whether a controller took the rumble.
    virtual bool Rumble(const HapticRumble& rumble) = 0;
    // Lets go of whatever Rumble opened; the next Rumble may open it again.
    virtual void Close() = 0;
};

}  // namespace engine
