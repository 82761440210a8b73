/*
 * Checks the tweens that drive a Transform: moves, turns and scales in world and local space, then
 * punches and shakes that swing round the start value. The fixture tests start tweens through the
 * manager, step frames of a quarter second, or finer ones when they sample a swing, and read the
 * transform back. The ShakeTrack test has no world and drives the track by hand with Begin and
 * Apply. Shakes are seeded first, so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "TweenFixture.h"
#include "engine/services/Random.h"
#include "engine/tween/PunchTrack.h"
#include "engine/tween/ShakeTrack.h"

namespace {

using engine::Ease;
using engine::Quat;
using engine::RotateMode;
using engine::Transform;
using engine::TweenManager;
using engine::Vec3;

// Every transform kind, linear over 1 s, under a parent that is moved, turned and scaled so that
// world and local values differ: checked half way and at the end. The child starts at local
// (1, 2, 3), which is world (1.5, 2, -0.5), turned 90 degrees about up.
TEST_F(TweenTest, TransformKindsReachTheirTargets) {
    struct Case {
        const char* name;
        std::function<void(TweenManager&, Transform&)> start;
        // Runs after two frames, with half the second gone, so linear easing puts the value
        // midway: Move from (1.5, 2, -0.5) to (10, 0, 0) must be at (5.75, 1, -0.25).
        std::function<void(const Transform&)> checkHalf;
        std::function<void(const Transform&)> checkEnd;
    };
    const Vec3 startLocal(1, 2, 3);
    const Case cases[] = {
        {"Move", [](TweenManager& m, Transform& t) { m.Move(t, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) { ExpectVec(t.Position(), Vec3(5.75f, 1.0f, -0.25f)); },
         [](const Transform& t) { ExpectVec(t.Position(), Vec3(10, 0, 0)); }},
        {"MoveY", [](TweenManager& m, Transform& t) { m.MoveY(t, -4.0f, 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) { ExpectVec(t.Position(), Vec3(1.5f, -1.0f, -0.5f)); },
         [](const Transform& t) { ExpectVec(t.Position(), Vec3(1.5f, -4.0f, -0.5f)); }},
        {"LocalMove",
         [](TweenManager& m, Transform& t) { m.LocalMove(t, Vec3(0), 1.0f).SetEase(Ease::Linear); },
         [&](const Transform& t) { ExpectVec(t.LocalPosition(), startLocal * 0.5f); },
         [](const Transform& t) { ExpectVec(t.Position(), Vec3(0, 1, 0)); }},
        {"LocalMoveZ",
         [](TweenManager& m, Transform& t) { m.LocalMoveZ(t, 7.0f, 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) { ExpectVec(t.LocalPosition(), Vec3(1, 2, 5)); },
         [](const Transform& t) { ExpectVec(t.LocalPosition(), Vec3(1, 2, 7)); }},
        {"Rotate",
         [](TweenManager& m, Transform& t) { m.Rotate(t, Vec3(0, 0, 0), 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) {
             EXPECT_NEAR(engine::AngleBetween(t.Rotation(), engine::IdentityQuat()), 45.0f, 1e-2f);
         },
         [](const Transform& t) {
             EXPECT_NEAR(engine::AngleBetween(t.Rotation(), engine::IdentityQuat()), 0.0f, 1e-2f);
         }},
        {"LocalRotate",
         [](TweenManager& m, Transform& t) { m.LocalRotate(t, Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) { EXPECT_NEAR(t.LocalEulerAngles().y, 45.0f, 1e-2f); },
         [](const Transform& t) { EXPECT_NEAR(t.EulerAngles().y, 180.0f, 1e-2f); }},
        {"Scale", [](TweenManager& m, Transform& t) { m.Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear); },
         [](const Transform& t) { ExpectVec(t.LocalScale(), Vec3(2)); },
         [](const Transform& t) { ExpectVec(t.LossyScale(), Vec3(1.5f)); }},
        {"LookAt",
         [](TweenManager& m, Transform& t) {
             // The target lies straight along world -Z from the child, a heading of 180 degrees.
             // The child starts at 90, so half way it faces 135.
             m.LookAt(t, t.Position() + Vec3(0, 0, -5), 1.0f).SetEase(Ease::Linear);
         },
         [](const Transform& t) { EXPECT_NEAR(t.EulerAngles().y, 135.0f, 1e-2f); },
         [](const Transform& t) { ExpectVec(t.Forward(), Vec3(0, 0, -1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = NewTransform("Parent");
        // With this parent, local (1, 2, 3) is halved to (0.5, 1, 1.5), turned to (1.5, 1, -0.5)
        // and raised by 1 to world (1.5, 2, -0.5).
        parent.SetPosition(Vec3(0, 1, 0));
        parent.SetRotation(engine::EulerToQuat(Vec3(0, 90, 0)));
        parent.SetLocalScale(Vec3(0.5f));
        Transform& t = NewTransform("Child", &parent);
        t.SetLocalPosition(startLocal);
        c.start(tweens, t);
        Frames(2);
        c.checkHalf(t);
        Frames(2);
        c.checkEnd(t);
        world.Destroy(parent.Object());
        // Destruction takes effect at the end of a frame, so one is run before the next case
        // builds its own pair.
        Frames(1);
    }
}

TEST_F(TweenTest, ShortestRotationTakesTheSmallArcAndEulerTheWrittenOne) {
    Transform& shortest = NewTransform("Shortest");
    Transform& euler = NewTransform("Euler");
    tweens.Rotate(shortest, Vec3(0, 270, 0), 1.0f, RotateMode::Shortest).SetEase(Ease::Linear);
    tweens.Rotate(euler, Vec3(0, 270, 0), 1.0f, RotateMode::Euler).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(shortest.EulerAngles().y, 315.0f, 1e-2f);  // -45: the 90 degree way round
    // Euler interpolates the written angle, so half way is 270 / 2 = 135, on the far side from the
    // shortest path.
    EXPECT_NEAR(euler.EulerAngles().y, 135.0f, 1e-2f);
    Frames(2);
    EXPECT_NEAR(shortest.EulerAngles().y, 270.0f, 1e-2f);
    EXPECT_NEAR(euler.EulerAngles().y, 270.0f, 1e-2f);

    // More than a full turn only the Euler form can do.
    Transform& spinner = NewTransform("Spinner");
    float maxStep = 0.0f;
    Quat last = spinner.Rotation();
    // A rotation alone can't tell 720 degrees from none, so the largest turn between updates is
    // measured instead: 720 over eight frames is 90 per frame, well within what AngleBetween can
    // tell apart.
    tweens.LocalRotate(spinner, Vec3(0, 720, 0), 2.0f, RotateMode::Euler).SetEase(Ease::Linear).OnUpdate([&] {
        maxStep = std::max(maxStep, engine::AngleBetween(last, spinner.Rotation()));
        last = spinner.Rotation();
    });
    Frames(4);
    EXPECT_NEAR(spinner.LocalEulerAngles().y, 0.0f, 1e-2f);  // 360 after half the time
    EXPECT_NEAR(maxStep, 90.0f, 1e-2f);
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToOthers) {
    Transform& t = NewTransform();
    tweens.MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    tweens.MoveZ(t, -4.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // Height is changed by hand between frames. If either tween wrote the whole position from its
    // starting values, this 3 would be lost.
    t.SetPosition(t.Position() + Vec3(0, 3, 0));
    Frames(2);
    ExpectVec(t.Position(), Vec3(4, 3, -4));
}

TEST_F(TweenTest, PunchSwingsVibratoTimesAndReturnsToItsStart) {
    struct Case {
        int vibrato;
        float elasticity;
        float lowest;  // below the start scale of 1
    };
    // The bound is 1 - 0.2 * elasticity: full elasticity swings as far below the start as above
    // it, and none never drops below.
    const Case cases[] = {{5, 1.0f, 0.8f}, {5, 0.0f, 1.0f}, {3, 0.5f, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        Transform& t = NewTransform();
        std::vector<float> xs;
        tweens.PunchScale(t, Vec3(0.2f, 0, 0), 1.0f, c.vibrato, c.elasticity).OnUpdate([&] {
            xs.push_back(t.LocalScale().x);
        });
        // One frame more than the second needs; the size check shows that the finished tween makes
        // no further update.
        Frames(101, 0.01);
        ASSERT_EQ(xs.size(), 100u);
        int peaks = 0;
        for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
            // Strictly above the sample before but only at least equal to the one after, so a flat
            // top counts once. Local maxima at or below the start scale are skipped.
            if (xs[i] > xs[i - 1] && xs[i] >= xs[i + 1] && xs[i] > 1.0f) {
                ++peaks;
            }
        }
        EXPECT_EQ(peaks, c.vibrato);
        EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 1.15f);
        EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 1.2f);
        // The first swing below the start comes close to the elastic bound, never beyond it.
        const float lowest = *std::min_element(xs.begin(), xs.end());
        EXPECT_GE(lowest, c.lowest - 1e-5f);
        // The swing must reach 70% of the bound: with elasticity 1 that means below 0.86. The
        // small slack is needed for elasticity 0, where the lowest value is 1 itself.
        EXPECT_LT(lowest, 1.0f - (1.0f - c.lowest) * 0.7f + 1e-5f);
        ExpectVec(t.LocalScale(), Vec3(1));
        world.Destroy(t.Object());
    }
}

TEST(ShakeTrack, JoltsSwingBackWithinTheirStrengthAndFade) {
    engine::SceneObject object;
    Transform& t = object.GetTransform();
    const Vec3 strength(0.3f, 0.3f, 0.0f);
    engine::ShakeTrack exact(t, strength, 6, 0.0f, true);
    // Seeded before Begin to make the run repeatable; the jolts are read after it.
    engine::Random::Seed(7);
    exact.Begin();
    const auto& jolts = exact.Jolts();
    ASSERT_EQ(jolts.size(), 6u);
    for (std::size_t k = 0; k < jolts.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(jolts[k].z, 0.0f);  // no strength on z
        // The limit fades evenly with the index: 0.3 for the first jolt, 0.25 for the second, down
        // to 0.05 for the sixth.
        EXPECT_LE(std::abs(jolts[k].x), 0.3f * (6 - k) / 6 + 1e-6f);
        if (k > 0) {
            // Randomness 0: exactly the opposite way, a sixth smaller each time.
            const Vec3 expected = -jolts[k - 1] * (static_cast<float>(6 - k) / static_cast<float>(7 - k));
            // The ratios run 5/6, 4/5 and on to 1/2, so each step takes off a sixth of the first
            // jolt, not of the one before.
            ExpectVec(jolts[k], expected, 1e-5f);
        }
    }
    // The value runs through the jolts at even times and ends on the start.
    exact.Apply(1.0f / 7.0f, 0);
    // Six jolts and the return to the start split the time into seven equal parts, so 1/7 lands
    // exactly on the first jolt.
    ExpectVec(t.LocalScale(), Vec3(1) + jolts[0], 1e-5f);
    exact.Apply(1.0f, 0);
    ExpectVec(t.LocalScale(), Vec3(1));
}

TEST_F(TweenTest, ShakeReplaysWithTheSameSeedAndEndsOnItsStart) {
    auto run = [&](std::uint64_t seed) {
        // The seed is set at the head of the run, since the shake's jolts come from this shared
        // generator.
        engine::Random::Seed(seed);
        Transform& t = NewTransform("Skin");
        t.SetLocalScale(Vec3(2));
        std::vector<Vec3> scales;
        int completions = 0;
        tweens.ShakeScale(t, 1.0f, 0.3f, 6, 10.0f, true)
            .OnUpdate([&] { scales.push_back(t.LocalScale()); })
            .OnComplete([&] { ++completions; });
        // Thirty frames of 0.05 s make 1.5 s, so the one-second shake is over before its
        // completion is checked.
        Frames(30, 0.05);
        EXPECT_EQ(completions, 1);
        ExpectVec(t.LocalScale(), Vec3(2));
        for (const Vec3& s : scales) {
            // The strength limits the length of the whole offset, not each axis by itself.
            EXPECT_LE(glm::length(s - Vec3(2)), 0.3f + 1e-5f);
        }
        world.Destroy(t.Object());
        return scales;
    };
    const auto first = run(99);
    const auto again = run(99);
    const auto other = run(100);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // Without movement the equality above would prove nothing, so the third sample, 0.15 s in,
    // must be clearly off the start.
    EXPECT_GT(glm::length(first[2] - Vec3(2)), 0.05f);  // it really shakes
}

}  // namespace
