#include "app/autopilot/PathCoverage.h"

#include <gtest/gtest.h>

namespace stackfort {
namespace {

using engine::Vec3;

TEST(PathCoverageTest, MeasuresThePathsStretchInsideTheCircleOnTheGround) {
    // An L along x = 0 from z = -10 to z = 0, then along z = 0 to x = 10.
    const std::vector<Vec3> path{{0, 0, -10}, {0, 0, 0}, {10, 0, 0}};
    struct Case {
        Vec3 centre;
        float radius;
        float inside;
    };
    const Case cases[] = {
        {{0, 0, -5}, 2, 4},     // across the first leg
        {{0, 0, 0}, 3, 6},      // round the corner: 3 on each leg
        {{0, 5, 0}, 3, 6},      // height does not count
        {{5, 0, 5}, 5, 0},      // touching the second leg only at one point
        {{5, 0, 3}, 5, 8},      // a chord of the second leg
        {{20, 0, 20}, 5, 0},    // far away
        {{0, 0, -5}, 100, 20},  // the whole path
        {{-3, 0, -12}, 5, 2},   // over the start: the chord runs from z = -16, the path from -10
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PathCoverage::LengthInside(path, c.centre, c.radius), c.inside, 1e-3f)
            << "(" << c.centre.x << ", " << c.centre.z << ") r " << c.radius;
    }
    EXPECT_EQ(PathCoverage::LengthInside({}, {0, 0, 0}, 5), 0.0f);
    EXPECT_EQ(PathCoverage::LengthInside({{1, 0, 1}}, {0, 0, 0}, 5), 0.0f);
    // A repeated point adds nothing and divides by nothing.
    EXPECT_NEAR(PathCoverage::LengthInside({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}}, {0, 0, 0}, 2), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace stackfort
