#include "engine/services/RandomSource.h"

#include <algorithm>

namespace engine {

namespace {

// 24 bits fill a float's mantissa exactly, so every step of the unit interval is reachable.
constexpr int kUnitBits = 24;
constexpr uint64_t kUnitSteps = (uint64_t{1} << kUnitBits) - 1;

}  // namespace

RandomSource::RandomSource() : RandomSource(SeedFromDevice()) {}

RandomSource::RandomSource(uint64_t initialSeed) {
    Seed(initialSeed);
}

void RandomSource::Seed(uint64_t newSeed) {
    seed_ = newSeed;
    engine_.seed(newSeed);
}

float RandomSource::Range(float min, float max) {
    return RangeFromBits(min, max, engine_());
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{min});
    // Drop the lowest 2^64 mod span values so that every result is equally likely.
    const uint64_t rejectBelow = (0 - span) % span;
    uint64_t bits = engine_();
    while (bits < rejectBelow) {
        bits = engine_();
    }
    return static_cast<int>(int64_t{min} + static_cast<int64_t>(bits % span));
}

float RandomSource::Value() {
    return RangeFromBits(0.0f, 1.0f, engine_());
}

float RandomSource::RangeFromBits(float min, float max, uint64_t bits) {
    const uint64_t step = bits >> (64 - kUnitBits);
    if (step == kUnitSteps) {
        return max;  // exact, where min + (max - min) * 1 may round off
    }
    const float unit = static_cast<float>(step) / static_cast<float>(kUnitSteps);
    const float value = min + (max - min) * unit;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

uint64_t RandomSource::SeedFromDevice() {
    std::random_device device;
    const uint64_t high = device();
    const uint64_t low = device();
    return (high << 32) ^ low;
}

}  // namespace engine
