/*
 * Checks the two builders that turn effects into drawable data: TrailMeshBuilder makes
 * camera-facing ribbons from aged points, and BillboardBatcher makes one billboard for each live
 * particle. Both gather over several Add calls into one shared buffer until Clear empties it, so
 * the tests look at counts, offsets and order across calls as well as at single elements.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/BillboardBatcher.h"
#include "engine/render/TrailMeshBuilder.h"
#include "engine/services/LogCapture.h"

namespace engine {
namespace {

Vec3 PositionOf(const TrailVertex& v) {
    return Vec3(v.position[0], v.position[1], v.position[2]);
}

TEST(TrailMeshBuilderTest, RibbonFacesTheCameraAndNarrowsAndFadesWithAge) {
    // Points run from oldest to newest, so age falls from 1 to 0 along the trail.
    std::deque<TrailPoint> points = {
        {{0.0f, 0.0f, 0.0f}, 1.0f}, {{1.0f, 0.0f, 0.0f}, 0.5f}, {{2.0f, 0.0f, 0.0f}, 0.0f}};
    TrailStyle style;
    style.lifetime = 1.0f;
    style.startWidth = 0.4f;
    style.endWidth = 0.0f;
    style.startColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    style.endColor = Color{1.0f, 0.5f, 0.0f, 0.0f};
    TrailMeshBuilder builder;
    // The camera lies in the plane z = 0 with the trail, so the direction across both the trail
    // and the view is along z at all three points.
    const Vec3 camera(1.0f, 10.0f, 0.0f);  // above the trail
    builder.Add(points, style, camera);

    // Each point gives two vertices and each of the two segments two triangles: 3 * 2 = 6 vertices
    // and 2 * 6 = 12 indices.
    ASSERT_EQ(builder.Vertices().size(), 6u);
    ASSERT_EQ(builder.Indices().size(), 12u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Vec3 a = PositionOf(builder.Vertices()[i * 2]);
        const Vec3 b = PositionOf(builder.Vertices()[i * 2 + 1]);
        const Vec3 across = b - a;
        // Seen from above, the ribbon lies flat: across is horizontal and perpendicular to the trail.
        EXPECT_NEAR(across.y, 0.0f, 1e-5f);
        EXPECT_NEAR(across.x, 0.0f, 1e-5f);
        // With a lifetime of 1 the age is the blend factor itself: at age 0.5 the width is 0.2 and
        // the alpha 0.5.
        const float width = 0.4f * (1.0f - points[i].age);
        EXPECT_NEAR(glm::length(across), width, 1e-5f) << i;
        EXPECT_NEAR(builder.Vertices()[i * 2].color[3], 1.0f - points[i].age, 1e-5f);
    }
    // The newest end is the widest.
    EXPECT_GT(glm::distance(PositionOf(builder.Vertices()[4]), PositionOf(builder.Vertices()[5])),
              glm::distance(PositionOf(builder.Vertices()[0]), PositionOf(builder.Vertices()[1])));
}

TEST(TrailMeshBuilderTest, SeveralTrailsShareOneMeshAndShortOnesAddNothing) {
    TrailMeshBuilder builder;
    const TrailStyle style;
    // A single point has no segment, so it leaves no vertices behind.
    builder.Add({{{0, 0, 0}, 0.0f}}, style, {0, 10, 0});
    EXPECT_TRUE(builder.Vertices().empty());
    builder.Add({{{0, 0, 0}, 0.2f}, {{0, 0, 1}, 0.0f}}, style, {0, 10, 0});
    builder.Add({{{5, 0, 0}, 0.2f}, {{5, 0, 1}, 0.1f}, {{5, 0, 2}, 0.0f}}, style, {0, 10, 0});
    // Two and three points give (2 + 3) * 2 = 10 vertices, and their 1 + 2 segments give 3 * 6 =
    // 18 indices.
    ASSERT_EQ(builder.Vertices().size(), 10u);
    ASSERT_EQ(builder.Indices().size(), 18u);
    // The second ribbon's triangles use its own vertices only.
    for (std::size_t i = 6; i < builder.Indices().size(); ++i) {
        // The first ribbon owns vertices 0 to 3 and indices 0 to 5, so the second one's indices
        // must be offset into 4 to 9.
        EXPECT_GE(builder.Indices()[i], 4u);
        EXPECT_LT(builder.Indices()[i], 10u);
    }
    // Repeated points or a trail seen end-on stay finite.
    builder.Clear();
    // The first two points coincide and so have no direction, and the last segment points straight
    // at the camera. Either way the cross product for the width is zero, and normalising it
    // unguarded would give NaN.
    builder.Add({{{0, 0, 0}, 0.2f}, {{0, 0, 0}, 0.1f}, {{0, 5, 0}, 0.0f}}, style, {0, 10, 0});
    for (const TrailVertex& v : builder.Vertices()) {
        EXPECT_TRUE(std::isfinite(v.position[0]) && std::isfinite(v.position[1]) &&
                    std::isfinite(v.position[2]));
    }
}

TEST(BillboardBatcherTest, EveryLiveParticleOfEverySystemInWorldSpace) {
    LogCapture log;
    World world;
    SceneObject& a = world.CreateObject("A");
    a.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& local = a.AddComponent<ParticleSystem>();
    // Without automatic play, the particles present are just those from Emit, which makes the
    // counts 2 and 3 exact.
    local.playOnAwake = false;
    local.simulationSpace = SimulationSpace::Local;
    // No speed and a point shape put the particles at the system's own origin, so their world
    // position is the object's.
    local.startSpeed = 0.0f;
    local.shape = ParticleShape::Point;
    local.startSize = 0.5f;
    local.startColor = Color{0.2f, 0.4f, 0.6f, 0.8f};
    local.Emit(2);
    SceneObject& b = world.CreateObject("B");
    auto& other = b.AddComponent<ParticleSystem>();
    other.playOnAwake = false;
    other.Emit(3);

    BillboardBatcher batcher;
    batcher.Add(local);
    batcher.Add(other);
    ASSERT_EQ(batcher.Billboards().size(), 5u);
    const BillboardData& first = batcher.Billboards()[0];
    EXPECT_FLOAT_EQ(first.positionSize[0], 10.0f);  // the local system's origin, in world space
    EXPECT_FLOAT_EQ(first.positionSize[3], 0.5f);
    EXPECT_FLOAT_EQ(first.color[2], 0.6f);
    EXPECT_FLOAT_EQ(first.color[3], 0.8f);
    batcher.Clear();
    EXPECT_TRUE(batcher.Billboards().empty());
}

}  // namespace
}  // namespace engine
