/*
 * Tests random vectors, component edits, projections and clamping. The random tests use the
 * engine's shared source, one checking ranges over many draws and the other replaying a seed to
 * fix the order of the draws. The projection table serves both the axis and the line function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Random.h"
#include "game/util/CustomExtensionMethods.h"
#include "game/util/VectorExtensionMethods.h"

namespace stackfort::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using V = VectorExtensionMethods;

// Allows for rounding. A NaN in the result fails too, because a comparison with NaN is false.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(CustomExtensionMethodsTest, RandomVectorsStayWithinTheirBoundsOnEveryAxis) {
    struct Bounds {
        Vec3 bound;
        Vec3 span;
    };
    // A negative bound gives the same range as its size.
    for (const Bounds& b :
         {Bounds{{1, 1, 1}, {1, 1, 1}}, Bounds{{1, -0.5f, 1}, {1, 0.5f, 1}}, Bounds{{0, 3, 0}, {0, 3, 0}}}) {
        // Both start beyond any possible draw, so the first vector replaces them.
        Vec3 least(1e9f);
        Vec3 most(-1e9f);
        for (int i = 0; i < 2000; ++i) {
            const Vec3 v = CustomExtensionMethods::GetRandomVector3(b.bound.x, b.bound.y, b.bound.z);
            least = glm::min(least, v);
            most = glm::max(most, v);
        }
        // On an axis with bound 0 the checks leave 0 as the only value. Elsewhere each outer zone
        // is 5 % of the range, which 2000 even draws practically cannot miss.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(least[axis], -b.span[axis]) << "axis " << axis;
            EXPECT_LE(most[axis], b.span[axis]) << "axis " << axis;
            // The whole range is used, both signs.
            EXPECT_LE(least[axis], -0.9f * b.span[axis]) << "axis " << axis;
            EXPECT_GE(most[axis], 0.9f * b.span[axis]) << "axis " << axis;
        }
    }
}

TEST(CustomExtensionMethodsTest, ComponentsAreDrawnFromTheEngineSourceInTheOrderXYZ) {
    engine::Random::Seed(77);
    // Drawn into named variables one by one, since C++ does not fix the order in which the
    // arguments of a call are evaluated. The bounds differ per axis, so swapped components would
    // show.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-2.0f, 2.0f);
    const float z = engine::Random::Range(-3.0f, 3.0f);
    const float u = engine::Random::Range(-4.0f, 4.0f);
    const float w = engine::Random::Range(-5.0f, 5.0f);
    engine::Random::Seed(77);
    EXPECT_EQ(CustomExtensionMethods::GetRandomVector3(1.0f, 2.0f, 3.0f), Vec3(x, y, z));
    // Carries on in the same sequence without a new seed, so it has to take exactly the fourth and
    // fifth draw.
    EXPECT_EQ(CustomExtensionMethods::GetRandomVector2(4.0f, 5.0f), Vec2(u, w));
}

TEST(VectorExtensionMethodsTest, ComponentEditsReplaceOnlyTheirComponent) {
    const Vec3 v{1, 2, 3};
    const Vec2 p{4, 5};
    EXPECT_EQ(V::xy(v), Vec2(1, 2));
    EXPECT_EQ(V::WithX(v, 9), Vec3(9, 2, 3));
    EXPECT_EQ(V::WithY(v, 9), Vec3(1, 9, 3));
    EXPECT_EQ(V::WithZ(v, 9), Vec3(1, 2, 9));
    EXPECT_EQ(V::WithX(p, 9), Vec2(9, 5));
    EXPECT_EQ(V::WithY(p, 9), Vec2(4, 9));
    // Giving a 2D vector a z makes it a 3D one, whereas the edits above keep the type.
    EXPECT_EQ(V::WithZ(p, 9), Vec3(4, 5, 9));
}

TEST(VectorExtensionMethodsTest, ProjectionsOntoAnAxisAndALine) {
    struct Projection {
        const char* name;
        Vec3 direction;
        Vec3 point;
        Vec3 pointOnLine;  // NaN x: onto the axis through the origin
        bool isNormalized;
        Vec3 expected;
    };
    // NaN in x marks the cases for the axis function; it is recognised with isnan because NaN does
    // not equal itself.
    const float axis = std::nanf("");
    // For direction (0,0,2) and point (3,4,5), normalising gives 5 along z. Taken as given, the
    // dot product 10 is multiplied by the direction again and gives 20, so the flag is a promise
    // of unit length by the caller. A zero axis has to give the origin and not NaN. For the line,
    // (2,3,0) less (0,1,0) is (2,2,0); its part along x is 2, and adding the line's point gives
    // (2,1,0).
    const std::vector<Projection> cases = {
        {"axis, normalised first", {0, 0, 2}, {3, 4, 5}, {axis, 0, 0}, false, {0, 0, 5}},
        {"axis taken as given", {0, 0, 2}, {3, 4, 5}, {axis, 0, 0}, true, {0, 0, 20}},
        {"slanted axis", {1, 1, 0}, {2, 0, 7}, {axis, 0, 0}, false, {1, 1, 0}},
        {"zero axis", {0, 0, 0}, {2, 0, 7}, {axis, 0, 0}, false, {0, 0, 0}},
        {"line through a point", {1, 0, 0}, {2, 3, 0}, {0, 1, 0}, true, {2, 1, 0}},
        {"line, normalised first", {4, 0, 0}, {2, 3, 0}, {0, 1, 0}, false, {2, 1, 0}},
        {"point on the line", {0, 1, 0}, {5, 2, 5}, {5, 0, 5}, false, {5, 2, 5}},
    };
    for (const Projection& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::isnan(c.pointOnLine.x)) {
            ExpectNear(V::NearestPointOnAxis(c.direction, c.point, c.isNormalized), c.expected);
        } else {
            ExpectNear(V::NearestPointOnLine(c.direction, c.point, c.pointOnLine, c.isNormalized),
                       c.expected);
        }
    }
}

TEST(VectorExtensionMethodsTest, ClampingLimitsEachComponent) {
    // The same two limits hold for each component: 5 drops to 1, -5 rises to 0 and 0.5 stays.
    EXPECT_EQ(V::ClampVector(Vec3(5, -5, 0.5f), 0, 1), Vec3(1, 0, 0.5f));
    EXPECT_EQ(V::ClampVector(Vec3(-2, 2, 9), -1, 3), Vec3(-1, 2, 3));
    EXPECT_EQ(V::ClampVector(Vec2(5, -5), 0, 1), Vec2(1, 0));
    EXPECT_EQ(V::ClampVector(Vec2(0.25f, 0.75f), 0, 1), Vec2(0.25f, 0.75f));
}

}  // namespace
}  // namespace stackfort::test
