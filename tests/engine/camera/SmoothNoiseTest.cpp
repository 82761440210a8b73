/*
 * Checks that SmoothNoise stays bounded and continuous, is zero at whole-number times, and depends
 * on seed and channel but not on earlier samples.
 */
#include "engine/camera/SmoothNoise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(SmoothNoiseTest, BoundedSmoothAndZeroOnLattice) {
    const SmoothNoise noise(12345);
    float previous = noise.Sample(0, 0.0);
    float largest = 0.0f;
    for (int i = 1; i <= 20000; ++i) {
        // Covers times 0 to 20 in steps of 0.001, so the 0.01 limit below allows a slope of up to
        // 10.
        const double t = i * 0.001;
        const float v = noise.Sample(0, t);
        ASSERT_LE(std::abs(v), 1.0f);
        // Gradients are at most 1, so the slope is bounded: no jumps between close samples.
        ASSERT_LT(std::abs(v - previous), 0.01f) << t;
        previous = v;
        largest = std::max(largest, std::abs(v));
    }
    // Without this a signal that is zero throughout would pass.
    EXPECT_GT(largest, 0.3f);
    for (int k = -3; k < 4; ++k) {
        EXPECT_EQ(noise.Sample(1, k), 0.0f);
    }
}

TEST(SmoothNoiseTest, SeedAndChannelGiveDifferentSignals) {
    const SmoothNoise a(1);
    const SmoothNoise b(2);
    int differentSeed = 0;
    int differentChannel = 0;
    for (int i = 0; i < 100; ++i) {
        // At i = 50 the time is about 19, where signals meet at zero, so the counts below need
        // only exceed 90 of 100.
        const double t = i * 0.37 + 0.5;
        differentSeed += a.Sample(0, t) != b.Sample(0, t) ? 1 : 0;
        differentChannel += a.Sample(0, t) != a.Sample(1, t) ? 1 : 0;
        EXPECT_EQ(a.Sample(0, t), SmoothNoise(1).Sample(0, t));
    }
    EXPECT_GT(differentSeed, 90);
    EXPECT_GT(differentChannel, 90);
}

}  // namespace
}  // namespace engine
