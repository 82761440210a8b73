#pragma once
#include <cstdint>

namespace engine {

// One-dimensional gradient (Perlin) noise: smooth, zero at whole numbers, values in [-1, 1].
// Each (seed, channel) pair is an independent, reproducible signal.
class SmoothNoise {
public:
    explicit SmoothNoise(std::uint64_t seed = 0) : seed_(seed) {}
    float Sample(int channel, double t) const;
    std::uint64_t Seed() const { return seed_; }

private:
    float Gradient(int channel, std::int64_t lattice) const;
    std::uint64_t seed_;
};

}  // namespace engine
