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

TEST(AnimationTrackTest, PreparedRotationsSampleBitForBitAsWithoutPreparing) {
    // Keys that take each way through slerp: the short way, the long way written (a negative
    // dot), two nearly equal keys (the linear blend), equal keys, and two keys at one time.
    const Quat tilt = glm::angleAxis(glm::radians(12.0f), Vec3(1, 0, 0));
    const Quat nearlyTilt = glm::angleAxis(glm::radians(12.0001f), Vec3(1, 0, 0));
    AnimationTrack track;
    track.rotation = {{0.0f, engine::IdentityQuat()},
                      {0.3f, tilt},
                      {0.5f, -glm::angleAxis(glm::radians(170.0f), Vec3(0, 1, 0))},
                      {0.9f, tilt},
                      {1.1f, nearlyTilt},
                      {1.3f, nearlyTilt},
                      {1.3f, glm::angleAxis(glm::radians(-40.0f), glm::normalize(Vec3(1, 2, 3)))},
                      {2.0f, engine::IdentityQuat()}};
    track.Prepare();
    ASSERT_EQ(track.rotationSpans.size(), track.rotation.size() - 1);
    for (int step = -10; step <= 2100; ++step) {
        const float time = static_cast<float>(step) * 0.001f;
        const Quat prepared = track.SampleRotation(time);
        const Quat plain = AnimationTrack::Sample(track.rotation, time);
        SCOPED_TRACE(time);
        EXPECT_EQ(prepared.w, plain.w);
        EXPECT_EQ(prepared.x, plain.x);
        EXPECT_EQ(prepared.y, plain.y);
        EXPECT_EQ(prepared.z, plain.z);
    }
    // Keys changed without preparing again are still sampled right.
    track.rotation.pop_back();
    EXPECT_EQ(track.SampleRotation(1.9f), AnimationTrack::Sample(track.rotation, 1.9f));
}

}  // namespace
