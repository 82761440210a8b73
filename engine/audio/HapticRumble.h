#pragma once
#include <cstdint>

namespace engine {

// One controller rumble: motor strengths from 0 to 1 (the low-frequency motor is the heavy,
// slow one; the high-frequency motor the light, buzzing one) and how long it lasts.
struct HapticRumble {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    std::uint32_t durationMs = 0;

    bool operator==(const HapticRumble&) const = default;
};

}  // namespace engine
