#include "engine/camera/SmoothNoise.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t Mix(std::uint64_t x) {
    // splitmix64 finaliser: every input bit affects every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

float SmoothNoise::Gradient(int channel, std::int64_t lattice) const {
    const std::uint64_t h =
        Mix(seed_ ^ Mix(static_cast<std::uint64_t>(channel) ^ Mix(static_cast<std::uint64_t>(lattice))));
    // Top 24 bits to a slope in [-1, 1].
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

float SmoothNoise::Sample(int channel, double t) const {
    const double cell = std::floor(t);
    const auto i = static_cast<std::int64_t>(cell);
    const auto f = static_cast<float>(t - cell);
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const float a = Gradient(channel, i) * f;
    const float b = Gradient(channel, i + 1) * (f - 1.0f);
    // 1D gradient noise peaks at |0.5|; scale to [-1, 1].
    return 2.0f * (a + (b - a) * fade);
}

}  // namespace engine
