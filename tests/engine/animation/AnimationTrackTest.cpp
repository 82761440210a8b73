#include <gtest/gtest.h>

#include "engine/animation/AnimationTrack.h"

namespace {

using engine::AnimationKey;
using engine::AnimationTrack;
using engine::Quat;
using engine::Vec3;

TEST(AnimationTrackTest, VectorsInterpolateLinearlyAndHoldOutsideTheKeys) {
    const std::vector<AnimationKey<Vec3>> keys = {
        {1.0f, Vec3(0.0f)}, {2.0f, Vec3(10.0f, 0.0f, -2.0f)}, {2.0f, Vec3(20.0f)}, {4.0f, Vec3(0.0f)}};
    const struct {
        float time;
        Vec3 expected;
    } cases[] = {
        {-1.0f, Vec3(0.0f)},
        {1.0f, Vec3(0.0f)},
        {1.25f, Vec3(2.5f, 0.0f, -0.5f)},
        // Two keys at one time make a step: from there on the later one holds.
        {2.0f, Vec3(20.0f)},
        {3.0f, Vec3(10.0f)},
        {9.0f, Vec3(0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const Vec3 got = AnimationTrack::Sample(keys, c.time);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
}

TEST(AnimationTrackTest, RotationsSlerpAlongTheShortWay) {
    const Quat quarterTurn = glm::angleAxis(glm::radians(90.0f), engine::kUp);
    // The same end rotation written with the opposite sign must not turn the long way round.
    const std::vector<AnimationKey<Quat>> keys = {{0.0f, engine::IdentityQuat()}, {1.0f, -quarterTurn}};
    const Quat half = AnimationTrack::Sample(keys, 0.5f);
    EXPECT_NEAR(engine::AngleBetween(half, glm::angleAxis(glm::radians(45.0f), engine::kUp)), 0.0f, 0.05f);
    EXPECT_NEAR(engine::AngleBetween(AnimationTrack::Sample(keys, 0.25f), engine::IdentityQuat()), 22.5f,
                0.05f);
    EXPECT_NEAR(engine::AngleBetween(AnimationTrack::Sample(keys, 5.0f), quarterTurn), 0.0f, 0.05f);
}

}  // namespace
