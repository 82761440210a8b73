#pragma once
#include <memory>
#include <vector>

#include "engine/audio/HapticDevice.h"
#include "engine/audio/HapticPattern.h"
#include "engine/audio/HapticRumble.h"

namespace engine {

// Vibration on the installed HapticDevice (SDL game controllers in windowed runs). Each
// pattern is one rumble:
//
//   pattern        low   high  ms
//   Success        0.30  0.80  180   bright, longer: something was gained
//   LightImpact    0.00  0.35   40   a tick
//   MediumImpact   0.35  0.55   70
//   HeavyImpact    0.90  0.40  110   a thump
//   RigidImpact    0.15  1.00   50   hard and short
//   SoftImpact     0.45  0.00   90   dull, no buzz
//
// Without a device, with the device off, or when the device has no controller, nothing
// vibrates. Every call is recorded either way (the latest ones, RecentRecord). Main thread only.
class Haptics {
public:
    struct Call {
        HapticPattern pattern;
        HapticRumble rumble;
        bool delivered = false;  // whether a controller took the rumble
    };

    static HapticRumble RumbleFor(HapticPattern pattern);
    static void Play(HapticPattern pattern);

    // Replaces the device (closing the old one); null leaves none.
    static void SetDevice(std::unique_ptr<HapticDevice> device);
    // Off: never touch the device (headless runs); calls are still recorded. On by default.
    static void SetDeviceEnabled(bool enabled);
    static const std::vector<Call>& Recorded();
    static void ClearRecord();
    // Closes what the device opened; it stays installed.
    static void Shutdown();
};

}  // namespace engine
