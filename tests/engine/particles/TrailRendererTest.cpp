/*
 * Moves an object through world steps and checks the points its trail leaves: their spacing, their
 * order from oldest to newest, their expiry by age, and that none remain after a clear or appear
 * with emission off. The rig sets the position first and steps the world after, so the step sees
 * the new place.
 */
#include "engine/particles/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Members are built in the order declared: the object needs the world and the trail needs the
// object, so they can't be reordered.
struct TrailRig {
    World world;
    SceneObject& object = world.CreateObject("Mover");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();

    // Moves the object by `step` along +X every frame.
    void Move(int frames, float step, double delta) {
        for (int i = 0; i < frames; ++i) {
            Transform& t = object.GetTransform();
            t.SetPosition(t.Position() + Vec3(step, 0.0f, 0.0f));
            world.Step(delta);
        }
    }
};

TEST(TrailRendererTest, PointsAreSpacedByMinVertexDistance) {
    TrailRig r;
    r.trail.minVertexDistance = 0.1f;
    r.trail.time = 100.0f;
    r.Move(40, 0.03f, 1.0 / 60.0);  // 1.2 units
    const auto& points = r.trail.Points();
    ASSERT_GE(points.size(), 2u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(glm::distance(points[i].position, points[i - 1].position), 0.1f - 1e-5f);
        // Moving 0.03 a frame, the gap can never reach a fourth step.
        EXPECT_LT(glm::distance(points[i].position, points[i - 1].position), 0.12f + 1e-5f);
        EXPECT_LT(points[i].age, points[i - 1].age);
    }
    // The first point is laid after the first move, at 0.03. Three more steps give a gap of 0.09,
    // too short, so the next comes after four, at 0.15; the last lies at 0.03 + 9 * 0.12 = 1.11.
    EXPECT_NEAR(points.front().position.x, 0.03f, 1e-5f);
    EXPECT_GT(points.back().position.x, 1.2f - 0.12f);
}

TEST(TrailRendererTest, PointsExpireAfterTheirTime) {
    TrailRig r;
    r.trail.minVertexDistance = 0.0f;
    r.trail.time = 0.5f;
    r.Move(30, 1.0f, 0.1);
    for (const TrailPoint& p : r.trail.Points()) {
        EXPECT_LE(p.age, 0.5f + 1e-5f);
    }
    EXPECT_EQ(r.trail.Points().size(), 6u);  // ages 0, 0.1 ... 0.5
    // Standing still, only the point where it stands is kept.
    r.Move(20, 0.0f, 0.1);
    ASSERT_EQ(r.trail.Points().size(), 1u);
    EXPECT_EQ(r.trail.Points().front().position, r.object.GetTransform().Position());
}

TEST(TrailRendererTest, ClearAndEmittingOff) {
    TrailRig r;
    r.trail.minVertexDistance = 0.0f;
    r.Move(5, 1.0f, 0.1);
    r.trail.Clear();
    EXPECT_TRUE(r.trail.Points().empty());
    // The trail is already empty here, so a point found after the next five moves could come just
    // from them.
    r.trail.emitting = false;
    r.Move(5, 1.0f, 0.1);
    EXPECT_TRUE(r.trail.Points().empty());
}

}  // namespace
}  // namespace engine
