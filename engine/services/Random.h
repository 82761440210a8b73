#pragma once
#include <cstdint>

#include "engine/services/RandomSource.h"

namespace engine {

// The process-wide random source. Seeded from the device until Seed() is called; the runner
// logs CurrentSeed() so that any run can be replayed. Safe to call from any thread.
class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();

    // Uniform between `min` and `max`, both included.
    static float Range(float min, float max);
    // Uniform in [min, maxExclusive); `min` when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // Uniform in [0, 1].
    static float Value();
};

}  // namespace engine
