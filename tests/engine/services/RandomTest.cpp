/*
 * Tests the seeded random source and the shared one behind Random: equal seeds must replay equal
 * sequences, ranges must keep to their bounds, and draws must spread evenly. Sequences are
 * compared by making the same calls in the same order on two sources. The range and spread tests
 * use fixed seeds, so their outcome does not change from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/services/Random.h"
#include "engine/services/RandomSource.h"

namespace engine {
namespace {

// Mixes the three kinds of draw, 60 numbers in all, so a difference in any of them shows. Whole
// numbers up to 999 are exact as floats.
std::vector<float> Draws(RandomSource& source) {
    std::vector<float> draws;
    for (int i = 0; i < 20; ++i) {
        draws.push_back(source.Range(-3.0f, 3.0f));
        draws.push_back(static_cast<float>(source.Range(0, 1000)));
        draws.push_back(source.Value());
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    RandomSource first(42);
    RandomSource second(42);
    RandomSource other(43);
    const auto expected = Draws(first);

    EXPECT_EQ(Draws(second), expected);
    EXPECT_NE(Draws(other), expected);
    // The source has already been drawn from, so seeding must also clear its progress.
    second.Seed(42);
    EXPECT_EQ(Draws(second), expected);
}

TEST(RandomTest, SharedSourceFollowsItsSeed) {
    Random::Seed(7);
    EXPECT_EQ(Random::CurrentSeed(), 7u);
    RandomSource reference(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(0.0f, 2.0f), reference.Range(0.0f, 2.0f));
        EXPECT_EQ(Random::Range(-5, 5), reference.Range(-5, 5));
        EXPECT_EQ(Random::Value(), reference.Value());
    }
}

TEST(RandomTest, DeviceSeedIsReportedAndReplays) {
    RandomSource unseeded;
    // Takes the seed before anything is drawn; both sources then start from the same point.
    RandomSource replay(unseeded.CurrentSeed());
    EXPECT_EQ(Draws(replay), Draws(unseeded));
}

struct FloatBounds {
    float min;
    float max;
};

void PrintTo(const FloatBounds& bounds, std::ostream* out) {
    *out << bounds.min << " .. " << bounds.max;
}

class RandomFloatBoundsTest : public ::testing::TestWithParam<FloatBounds> {};

TEST_P(RandomFloatBoundsTest, BothEndsAreReachableAndNothingBeyond) {
    const auto [min, max] = GetParam();
    // Zero bits give the first bound and all ones the second, even when they are reversed: for 2
    // and 0 the results are 2 and 0.
    EXPECT_EQ(RandomSource::RangeFromBits(min, max, 0), min);
    EXPECT_EQ(RandomSource::RangeFromBits(min, max, ~uint64_t{0}), max);

    const float low = std::min(min, max);
    const float high = std::max(min, max);
    RandomSource source(1);
    for (int i = 0; i < 10000; ++i) {
        const float value = source.Range(min, max);
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);
    }
}

// Covers reversed and equal bounds, and bounds of very different size, where rounding could carry
// a result past an end.
INSTANTIATE_TEST_SUITE_P(Cases, RandomFloatBoundsTest,
                         ::testing::Values(FloatBounds{0.0f, 2.0f}, FloatBounds{-1.0f, 1.0f},
                                           FloatBounds{2.0f, 0.0f}, FloatBounds{5.0f, 5.0f},
                                           FloatBounds{0.1f, 0.3f}, FloatBounds{-1e6f, 1e-3f}));

TEST(RandomTest, IntRangeExcludesItsUpperBound) {
    RandomSource source(3);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int value = source.Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
    // With the upper bound left out, -2 is the only choice. An empty or reversed range gives its
    // first argument.
    EXPECT_EQ(source.Range(-2, -1), -2);
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 2), 5);

    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The width of this range is 4294967295, which does not fit in an int, so a plain signed
    // subtraction would overflow.
    for (int i = 0; i < 100; ++i) {
        EXPECT_LT(source.Range(kMin, kMax), kMax);
    }
}

TEST(RandomTest, DrawsSpreadEvenly) {
    constexpr int kDraws = 100000;
    constexpr int kBuckets = 10;
    RandomSource source(11);
    std::array<int, kBuckets> ints{};
    std::array<int, kBuckets> floats{};
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        ++ints[static_cast<std::size_t>(source.Range(0, kBuckets))];
        const float value = source.Value();
        sum += value;
        // A value of 0.37 goes to bucket 3. A value of 1.0 would give index 10, past the end, so
        // it is put into bucket 9.
        ++floats[std::min(static_cast<std::size_t>(value * kBuckets), std::size_t{kBuckets - 1})];
    }
    // About five standard deviations either side of the expected 10000 per bucket.
    for (std::size_t b = 0; b < kBuckets; ++b) {
        EXPECT_NEAR(ints[b], kDraws / kBuckets, 500) << "int bucket " << b;
        EXPECT_NEAR(floats[b], kDraws / kBuckets, 500) << "float bucket " << b;
    }
    // The mean of 100000 even draws has a standard deviation of about 0.0009, so this too allows
    // some five of them.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

}  // namespace
}  // namespace engine
