/*
 * Checks the decisions of FramePlan and the figures of FrameTimeStats with frame numbers and times
 * passed in by hand, so no window or clock takes part. A plan is built from RunOptions and then
 * asked whether the picture is due and whether the run ends. The last argument of Ends says
 * whether the picture has been taken.
 */
#include <gtest/gtest.h>

#include "engine/runner/FramePlan.h"
#include "engine/runner/FrameTimeStats.h"

namespace engine {
namespace {

// Options with a picture but neither a moment for it nor a bound on the run; the tests add those.
RunOptions Shot() {
    RunOptions o;
    o.screenshot = "shot.png";
    return o;
}

TEST(FramePlanTest, ScreenshotAtAFrameOrAGameTime) {
    RunOptions o = Shot();
    o.atFrame = 30;
    FramePlan atFrame(o);
    EXPECT_FALSE(atFrame.ScreenshotDue(29, 0.48));
    EXPECT_TRUE(atFrame.ScreenshotDue(30, 0.5));
    // Unbounded: the run ends once the picture is taken, not before.
    EXPECT_FALSE(atFrame.Ends(30, 0.5, false));
    EXPECT_TRUE(atFrame.Ends(30, 0.5, true));

    o = Shot();
    o.atSeconds = 1.0;
    FramePlan atTime(o);
    // 59/60 is about 0.983, a whole frame early, so the allowance for rounding has to stay well
    // below one frame.
    EXPECT_FALSE(atTime.ScreenshotDue(59, 59.0 / 60.0));
    // 60 frames of 1/60 add up to a hair under 1 in floating point: still due.
    double t = 0.0;
    for (int i = 0; i < 60; ++i) {
        t += 1.0 / 60.0;
    }
    EXPECT_TRUE(atTime.ScreenshotDue(60, t));
    EXPECT_TRUE(atTime.FixedFrameTime());
}

TEST(FramePlanTest, WithoutATimeTheLastFrameIsShotAndBoundsStillHold) {
    RunOptions o = Shot();
    o.frames = 10;
    FramePlan bounded(o);
    EXPECT_FALSE(bounded.ScreenshotDue(9, 0.15));
    EXPECT_TRUE(bounded.ScreenshotDue(10, 0.16));
    EXPECT_TRUE(bounded.Ends(10, 0.16, true));

    // --frames beyond the picture: the run goes on after it.
    o.atFrame = 3;
    FramePlan longer(o);
    EXPECT_TRUE(longer.ScreenshotDue(3, 0.05));
    // The picture is done, but the bound of 10 frames still decides.
    EXPECT_FALSE(longer.Ends(3, 0.05, true));
    EXPECT_TRUE(longer.Ends(10, 0.16, true));

    // With neither a moment nor a bound there is no last frame to wait for, so the first one is
    // shot.
    FramePlan unbounded(Shot());
    EXPECT_TRUE(unbounded.ScreenshotDue(1, 1.0 / 60.0));
}

TEST(FramePlanTest, BenchmarkDefaultsTo600FixedFramesAndPlayedRunsMeasureTime) {
    RunOptions bench;
    bench.benchRender = true;
    FramePlan plan(bench);
    EXPECT_TRUE(plan.FixedFrameTime());
    // The time is 10 in both calls, so only the frame count, 599 or 600, can make the difference.
    EXPECT_FALSE(plan.Ends(599, 10.0, false));
    EXPECT_TRUE(plan.Ends(600, 10.0, false));
    bench.frames = 50;
    EXPECT_TRUE(FramePlan(bench).Ends(50, 1.0, false));

    RunOptions played;
    FramePlan measured(played);
    EXPECT_FALSE(measured.FixedFrameTime());
    EXPECT_FALSE(measured.WantsScreenshot());
    // Without a bound or a picture the plan does not end the run, even after a million frames.
    EXPECT_FALSE(measured.Ends(1000000, 1e5, false));
    played.seconds = 2.0;
    EXPECT_TRUE(FramePlan(played).Ends(7, 2.0, false));
    played.frameTimeGiven = true;
    EXPECT_TRUE(FramePlan(played).FixedFrameTime());
}

TEST(FrameTimeStatsTest, NearestRankPercentilesInMilliseconds) {
    FrameTimeStats stats;
    // No samples give 0 and not a read from an empty list.
    EXPECT_EQ(stats.PercentileMs(50), 0.0);
    // 1..100 ms, added out of order.
    for (int i = 100; i >= 1; --i) {
        // Draw calls alternate between 12 and 14, 50 frames each, which gives the mean of 13.
        stats.Add(i / 1000.0, i % 2 == 0 ? 12 : 14);
    }
    EXPECT_DOUBLE_EQ(stats.PercentileMs(50), 50.0);
    // Nearest rank picks a real sample without interpolating: 90% of 100 samples is rank 90, which
    // is 90 ms once sorted.
    EXPECT_DOUBLE_EQ(stats.PercentileMs(90), 90.0);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(99), 99.0);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(100), 100.0);
    EXPECT_DOUBLE_EQ(stats.MaxMs(), 100.0);
    EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 13.0);

    FrameTimeStats one;
    one.Add(0.004, 3);
    // With one sample, 1% rounds up to rank 1, so low and high percentiles agree.
    EXPECT_DOUBLE_EQ(one.PercentileMs(1), 4.0);
    EXPECT_DOUBLE_EQ(one.PercentileMs(99), 4.0);
}

}  // namespace
}  // namespace engine
