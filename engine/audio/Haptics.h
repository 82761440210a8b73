#pragma once
#include <vector>

#include "engine/audio/HapticPattern.h"
#include "engine/audio/HapticRumble.h"

namespace engine {

// Vibration on the first connected SDL game controller. Each pattern is one rumble:
//
//   pattern        low   high  ms
//   Success        0.30  0.80  180   bright, longer: something was gained
//   LightImpact    0.00  0.35   40   a tick
//   MediumImpact   0.35  0.55   70
//   HeavyImpact    0.90  0.40  110   a thump
//   RigidImpact    0.15  1.00   50   hard and short
//   SoftImpact     0.45  0.00   90   dull, no buzz
//
// SDL's controller subsystem starts on the first Play; when it fails, or no controller is
// connected, nothing vibrates. Every call is recorded either way. Main thread only.
class Haptics {
public:
    struct Call {
        HapticPattern pattern;
        HapticRumble rumble;
        bool delivered = false;  // whether a controller took the rumble
    };

    static HapticRumble RumbleFor(HapticPattern pattern);
    static void Play(HapticPattern pattern);

    // Off: never touch SDL (headless runs); calls are still recorded. On by default.
    static void SetDeviceEnabled(bool enabled);
    static const std::vector<Call>& Recorded();
    static void ClearRecord();
    // Closes the controller and SDL's controller subsystem if Play opened them.
    static void Shutdown();
};

}  // namespace engine
