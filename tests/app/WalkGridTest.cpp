#include "app/autopilot/WalkGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace stackfort {
namespace {

using engine::Vec3;

// Ground 20 x 10 (top at 0) split by a wall across x = 0 with a gap near z = 4, a pillar, and a
// second ground patch out of reach across water.
std::vector<WalkGrid::Box> Field() {
    return {
        {{-10, -1, -5}, {10, 0, 5}},     // ground
        {{-0.5f, 0, -5}, {0.5f, 3, 3}},  // wall, open from z = 3 to 5
        {{-6, 0, -1}, {-5, 2, 1}},       // pillar
        {{-2, 0.5f, -5}, {-1, 3, -4}},   // a shape above the ground, in the body's way
        {{-5, 2.5f, 1}, {5, 4, 2}},      // a beam overhead, under which one walks
        {{20, -1, -5}, {30, 0, 5}},      // an island across water
    };
}

TEST(WalkGridTest, CellsUnderSolidShapesAndOffTheGroundAreClosed) {
    WalkGrid grid;
    grid.Build(Field());
    struct Case {
        Vec3 at;
        bool walkable;
    };
    const Case cases[] = {
        {{-7, 0, -3}, true},        {{7, 0, 0}, true},      {{0, 0, 0}, false},  {{0, 0, 4}, true},
        {{-5.5f, 0, 0}, false},     {{-4.7f, 0, 0}, false},  // inside the pillar, and within clearance
        {{-1.5f, 0, -4.5f}, false},                          // under the low shape
        {{0, 0, 1.5f}, false},      {{3, 0, 1.5f}, true},    // the wall, and under the beam
        {{15, 0, 0}, false},        {{25, 0, 0}, true},     {{0, 0, 20}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.Walkable(c.at), c.walkable) << "(" << c.at.x << ", " << c.at.z << ")";
    }
}

TEST(WalkGridTest, APathGoesRoundTheWallThroughItsGapOnWalkableCellsOnly) {
    WalkGrid grid;
    grid.Build(Field());
    const Vec3 from{-7, 0, -3};
    const Vec3 to{7, 0, -3};
    const std::vector<Vec3> path = grid.Path(from, to);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    // Every leg stays on walkable cells, and one of them crosses x = 0 through the gap.
    Vec3 at = from;
    bool throughTheGap = false;
    for (const Vec3& next : path) {
        for (int i = 0; i <= 50; ++i) {
            const Vec3 p = at + (next - at) * (static_cast<float>(i) / 50.0f);
            ASSERT_TRUE(grid.Walkable(p)) << "(" << p.x << ", " << p.z << ")";
            if (std::abs(p.x) < 0.1f) {
                throughTheGap = throughTheGap || p.z > 3.0f;
            }
        }
        at = next;
    }
    EXPECT_TRUE(throughTheGap);
    // Straightened: a handful of legs, not a step per cell.
    EXPECT_LE(path.size(), 4u);
}

TEST(WalkGridTest, NoPathAcrossWaterAndTheNearestOpenCellPrefersTheWantedBox) {
    WalkGrid grid;
    grid.Build(Field());
    EXPECT_TRUE(grid.Path({-7, 0, -3}, {25, 0, 0}).empty());
    EXPECT_TRUE(grid.Path({-7, 0, -3}, {0, 0, 0}).empty());
    // From inside the wall, the nearest open cell lies beside it.
    const auto beside = grid.NearestWalkable({0, 0, 0}, 2.0f);
    ASSERT_TRUE(beside.has_value());
    EXPECT_TRUE(grid.Walkable(*beside));
    EXPECT_GT(std::abs(beside->x), 0.5f);
    // A wanted box on the right of the wall wins over a nearer cell on the left.
    const WalkGrid::Box right{{1.5f, 0, -1}, {3, 1, 1}};
    const auto inside = grid.NearestWalkable({-0.6f, 0, 0}, 4.0f, &right);
    ASSERT_TRUE(inside.has_value());
    EXPECT_GT(inside->x, 1.5f);
    EXPECT_FALSE(grid.NearestWalkable({15, 0, 0}, 1.0f).has_value());
}

// Whether any point of the legs from `from` lets the character reach into the box.
bool PathTouches(Vec3 from, const std::vector<Vec3>& path, const WalkGrid::Box& box) {
    Vec3 at = from;
    for (const Vec3& next : path) {
        for (int i = 0; i <= 100; ++i) {
            if (WalkGrid::Touches(box, at + (next - at) * (static_cast<float>(i) / 100.0f))) {
                return true;
            }
        }
        at = next;
    }
    return false;
}

TEST(WalkGridTest, APathWalksRoundThePayPointsToPassUnlessOneIsAnEndOrTheOnlyWay) {
    WalkGrid grid;
    grid.Build(Field());
    const WalkGrid::Box onTheWay{{3, 0, -4}, {5, 0.2f, -2}};
    const Vec3 from{1.5f, 0, -3};
    const Vec3 to{8, 0, -3};
    ASSERT_TRUE(PathTouches(from, grid.Path(from, to), onTheWay));  // the straight way crosses it
    const std::vector<Vec3> around = grid.Path(from, to, {onTheWay});
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.back(), to);
    EXPECT_FALSE(PathTouches(from, around, onTheWay));
    // Going into the box, or out of it, the box is not in the way.
    EXPECT_EQ(grid.Path(from, {4, 0, -3}, {onTheWay}), grid.Path(from, {4, 0, -3}));
    EXPECT_EQ(grid.Path({4, 0, -3}, to, {onTheWay}), grid.Path({4, 0, -3}, to));
    // A box across the wall's only gap: the way through it is still taken.
    const WalkGrid::Box inTheGap{{-1, 0, 2.5f}, {1, 0.2f, 5}};
    const std::vector<Vec3> through = grid.Path({-7, 0, -3}, {7, 0, -3}, {inTheGap});
    ASSERT_FALSE(through.empty());
    EXPECT_TRUE(PathTouches({-7, 0, -3}, through, inTheGap));
}

TEST(WalkGridTest, GroundsThatMeetEdgeToEdgeJoinIntoOneWalkableWay) {
    // An island's ground and a bridge's deck that ends where the next island begins, with the
    // bridge's rails, as the islands are laid out.
    WalkGrid grid;
    grid.Build({
        {{-9, -1, -13}, {9, 0, 13}},          // island 0
        {{-2, -1, 12.8f}, {2, 0, 21.2f}},     // the deck, overlapping island 0 and touching island 1
        {{-2.5f, 0, 12.5f}, {-2, 3, 21.5f}},  // rail left
        {{2, 0, 12.5f}, {2.5f, 3, 21.5f}},    // rail right
        {{-9, -1, 21}, {9, 0, 47}},           // island 1
    });
    const std::vector<Vec3> path = grid.Path({0, 0, 0}, {0, 0, 30});
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(grid.Walkable({0, 0, 21.0f}));
    EXPECT_FALSE(grid.Walkable({1.8f, 0, 17.0f}));  // beside the rail
}

}  // namespace
}  // namespace stackfort
