#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TweenFixture.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tween.h"

namespace {

using engine::CatmullRomPath;
using engine::Ease;
using engine::LoopType;
using engine::PathMode;
using engine::PathOptions;
using engine::TweenHandle;
using engine::Vec3;

TEST(CatmullRomPath, PassesThroughItsPointsAndMeasuresThem) {
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 0, 5}, {6, 0, 5}};
    const CatmullRomPath path(points, 20);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ExpectVec(path.PointAtDistance(path.DistanceOfPoint(i)), points[i]);
    }
    // Curved, so a little longer than the straight legs, but not much.
    EXPECT_GT(path.Length(), 11.0f);
    EXPECT_LT(path.Length(), 11.0f * 1.15f);
    ExpectVec(path.PointAtDistance(-1.0f), points.front());
    ExpectVec(path.PointAtDistance(1e6f), points.back());
    // On a straight line the curve is the line, and distance is measured along it.
    const CatmullRomPath line({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {6, 0, 0}}, 10);
    EXPECT_NEAR(line.Length(), 6.0f, 1e-4f);
    ExpectVec(line.PointAtDistance(2.0f), Vec3(2, 0, 0), 2e-3f);
}

// Points spaced unevenly on a line: constant speed means x grows by the same amount every frame,
// although the curve's own parameter runs faster on the longer segments.
TEST_F(TweenTest, PathWalksAtConstantSpeedAndReportsEachWaypoint) {
    engine::Transform& walker = NewTransform("Enemy");
    walker.SetPosition(Vec3(9, 9, 9));  // the walk begins at the first point
    std::vector<std::string> log;
    tweens.MovePath(walker, {{0, 0, 0}, {1.2f, 0, 0}, {3.1f, 0, 0}, {6, 0, 0}}, 2.0f, {PathMode::Full3D, 5})
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int i) {
            log.push_back("wp" + std::to_string(i) + "@" + std::to_string(world.GetClock().FrameCount()));
        })
        .OnComplete([&] { log.push_back("complete@" + std::to_string(world.GetClock().FrameCount())); });
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        ExpectVec(walker.Position(), Vec3(0.5f * static_cast<float>(frame), 0, 0), 1e-2f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"wp0@1", "wp1@3", "wp2@7", "wp3@12", "complete@12"}));
}

// Legs of 1, 5 and 5 units with a sharp bend: the curve's own parameter would run five times
// faster on the long legs. Small frames keep each step's chord close to its arc.
TEST_F(TweenTest, PathSpeedStaysEvenThroughBends) {
    engine::Transform& walker = NewTransform();
    std::vector<Vec3> positions;
    tweens.MovePath(walker, {{0, 0, 0}, {1, 0, 0}, {1, 0, 5}, {6, 0, 5}}, 2.0f, {PathMode::Full3D, 5})
        .SetEase(Ease::Linear)
        .OnUpdate([&] { positions.push_back(walker.Position()); });
    Frames(200, 0.01);
    ASSERT_EQ(positions.size(), 200u);
    float shortest = 1e9f;
    float longest = 0.0f;
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const float step = glm::length(positions[i] - positions[i - 1]);
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest / shortest, 1.01f);
    ExpectVec(positions.back(), Vec3(6, 0, 5));
}

TEST_F(TweenTest, TopDownPathKeepsItsHeightAndMeasuresOnTheGround) {
    engine::Transform& flat = NewTransform("Flat");
    engine::Transform& full = NewTransform("Full");
    flat.SetPosition(Vec3(0, 2, 0));
    const std::vector<Vec3> points{{0, 0, 0}, {0, 6, 2}, {0, 10, 4}};
    bool levelThroughout = true;
    TweenHandle flatWalk =
        tweens.MovePath(flat, points, 2.0f, {PathMode::TopDown, 5}).SetSpeedBased().OnUpdate([&] {
            levelThroughout = levelThroughout && flat.Position().y == 2.0f;
        });
    TweenHandle fullWalk = tweens.MovePath(full, points, 2.0f, {PathMode::Full3D, 5}).SetSpeedBased();
    Frames(1);
    EXPECT_NEAR(tweens.Find(flatWalk.Id())->CycleDuration(), 2.0f, 1e-4f);  // 4 units on the ground
    EXPECT_GT(tweens.Find(fullWalk.Id())->CycleDuration(), 5.0f);           // sqrt(116) units
    Frames(8);
    EXPECT_TRUE(levelThroughout);
    EXPECT_FALSE(flatWalk.IsActive());
    ExpectVec(flat.Position(), Vec3(0, 2, 4));
    Frames(20);
    ExpectVec(full.Position(), Vec3(0, 10, 4));
}

TEST_F(TweenTest, LoopingPathsReportWaypointsInTheOrderWalked) {
    struct Case {
        LoopType type;
        std::vector<int> waypoints;
        Vec3 end;
    };
    const Case cases[] = {
        {LoopType::Restart, {0, 1, 2, 0, 1, 2}, {2, 0, 0}},
        {LoopType::Yoyo, {0, 1, 2, 1, 0}, {0, 0, 0}},
        {LoopType::Incremental, {0, 1, 2, 0, 1, 2}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::Transform& walker = NewTransform();
        std::vector<int> seen;
        tweens.MovePath(walker, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.0f)
            .SetLoops(2, c.type)
            .OnWaypoint([&](int i) { seen.push_back(i); });
        Frames(9);
        EXPECT_EQ(seen, c.waypoints);
        ExpectVec(walker.Position(), c.end);
        world.Destroy(walker.Object());
    }
}

// Many points passed in one frame, a point given twice (a leg of no length) and points out of
// the order of their indices' spacing: each is reported once, in walking order, both ways.
TEST_F(TweenTest, PathReportsEveryPointPassedInAFrameOnceBothWays) {
    std::vector<Vec3> points;
    for (int i = 0; i < 12; ++i) {
        points.emplace_back(static_cast<float>(i * i) * 0.1f, 0.0f, 0.0f);
    }
    points.insert(points.begin() + 5, points[5]);
    engine::Transform& walker = NewTransform();
    std::vector<int> seen;
    tweens.MovePath(walker, points, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnWaypoint([&](int i) { seen.push_back(i); });
    Frames(30);
    std::vector<int> expected;
    for (int i = 0; i < 13; ++i) {
        expected.push_back(i);
    }
    for (int i = 11; i >= 0; --i) {
        expected.push_back(i);
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
