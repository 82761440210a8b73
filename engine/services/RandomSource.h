#pragma once
#include <cstdint>
#include <random>

namespace engine {

// A seedable source of random numbers. The bits come from std::mt19937_64, which the standard
// fixes exactly; the mapping to ranges is our own, so a seed gives the same numbers with every
// standard library.
class RandomSource {
public:
    // Seeded from std::random_device; CurrentSeed() tells which seed that was.
    RandomSource();
    explicit RandomSource(uint64_t seed);

    void Seed(uint64_t seed);
    uint64_t CurrentSeed() const { return seed_; }

    // Uniform between `min` and `max`, both included; min > max works the same way round.
    float Range(float min, float max);
    // Uniform in [min, maxExclusive); `min` when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform in [0, 1], both included.
    float Value();

    // The float mapping from 64 random bits: all-zero bits give `min`, all-one bits give `max`.
    static float RangeFromBits(float min, float max, uint64_t bits);
    static uint64_t SeedFromDevice();

private:
    uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace engine
