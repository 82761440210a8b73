/*
 * Checks how far box, sphere and capsule colliders reach once centre, rotation and scale are
 * applied, and how changes made at run time show up in trigger events. The table cases build one
 * collider at the origin, put a small probe sphere at a point, step the physics once and ask
 * whether the two touch. The later tests step after each change and compare the scene's event log,
 * clearing it between stages so that a stage sees its own events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services/LogCapture.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;
using ::testing::ElementsAre;

namespace {

// The point is in world space and the subject stands at the origin, so its coordinates are
// distances from the subject's own position.
struct ShapeCase {
    const char* name;
    void (*make)(engine::SceneObject&);  // adds the collider under test, may rotate or scale
    Vec3 point;                          // where a 0.05 probe sphere sits
    bool touches;
};

// Half sizes are 1, 0.5 and 2. With the probe's 0.05 added, contact along x ends at 1.05, which is
// why 1.04 touches and 1.06 misses.
void Box214(engine::SceneObject& o) {
    o.AddComponent<engine::BoxCollider>().SetSize(Vec3(2.0f, 1.0f, 4.0f));
}
// Keeps the default size, which the cases take to be 1: raised by 1, the box spans y 0.5 to 1.5. A
// probe at 0.4 reaches 0.45 and misses, though it would hit a box left at the origin.
void BoxRaised(engine::SceneObject& o) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
}
// The default width of 1 doubles, so the face lies at x = 1, between the probes at 0.9 and 1.1.
void BoxScaledX(engine::SceneObject& o) {
    o.GetTransform().SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    o.AddComponent<engine::BoxCollider>();
}
// A quarter turn about y lays the long side along z: it reaches z = 2, but x only to 0.5.
void BoxTurned(engine::SceneObject& o) {
    o.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    o.AddComponent<engine::BoxCollider>().SetSize(Vec3(4.0f, 1.0f, 1.0f));
}
// A sphere stays round under uneven scale and takes the largest factor: 1 * 3 = 3 in every
// direction. The probes lie along x, whose own scale is 1, so 2.8 touches just because the y scale
// counts there too.
void SphereStretched(engine::SceneObject& o) {
    o.GetTransform().SetLocalScale(Vec3(1.0f, 3.0f, 1.0f));
    o.AddComponent<engine::SphereCollider>().SetRadius(1.0f);
}
// Scale applies to the centre as well as the radius: centre x = 2, radius 1, so the sphere spans 1
// to 3. Had the centre stayed at 1, the span would be 0 to 2 and the probe at 0.8 would hit.
void SphereOffsetScaled(engine::SceneObject& o) {
    o.GetTransform().SetLocalScale(Vec3(2.0f));
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetCenter(Vec3(1.0f, 0.0f, 0.0f));
}
// Height is measured tip to tip, round ends included: 3 puts the tips at 1.5 either side of the
// centre, not at 1.5 + 0.5.
engine::CapsuleCollider& AddCapsule(engine::SceneObject& o) {
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    return capsule;
}
void CapsuleUpright(engine::SceneObject& o) {
    AddCapsule(o);
}
void CapsuleAlongX(engine::SceneObject& o) {
    AddCapsule(o).SetDirection(engine::CapsuleAxis::X);
}
// A height below twice the radius can't hold both round ends, so the shape becomes a sphere of
// radius 1: 0.9 touches although half the height is 0.5.
void CapsuleShort(engine::SceneObject& o) {
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(1.0f);
    capsule.SetHeight(1.0f);
}
// For an upright capsule the x scale widens the radius to 1 but leaves the height at 3, so the tip
// stays at 1.5 and a probe at 1.6 misses.
void CapsuleWide(engine::SceneObject& o) {
    o.GetTransform().SetLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    AddCapsule(o);
}

// GoogleTest finds this by argument type, so it must stay in the namespace of ShapeCase; failures
// then print the case name instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeExtent : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeExtent, ProbeTouchesOnlyInsideTheScaledShape) {
    const ShapeCase& c = GetParam();
    PhysicsScene scene;
    engine::SceneObject& subject = scene.Object("Subject", Vec3(0.0f));
    c.make(subject);
    engine::SphereCollider& probe = scene.Sphere("Probe", c.point, 0.05f, true);
    scene.Step();
    // Looked up by the base type, so one test body serves whichever shape the case added.
    const auto* collider = subject.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(scene.physics.Touching(probe, *collider), c.touches);
}

// Each shape is probed 0.1 inside and 0.1 outside a face (the probe's radius is 0.05), and
// some 0.01 either side of touching.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeExtent,
    ::testing::Values(ShapeCase{"BoxInsideX", Box214, Vec3(0.9f, 0.0f, 0.0f), true},
                      ShapeCase{"BoxOutsideX", Box214, Vec3(1.1f, 0.0f, 0.0f), false},
                      ShapeCase{"BoxJustTouching", Box214, Vec3(1.04f, 0.0f, 0.0f), true},
                      ShapeCase{"BoxNearMiss", Box214, Vec3(1.06f, 0.0f, 0.0f), false},
                      ShapeCase{"BoxInsideZ", Box214, Vec3(0.0f, 0.0f, 1.9f), true},
                      ShapeCase{"BoxOutsideY", Box214, Vec3(0.0f, 0.6f, 0.0f), false},
                      ShapeCase{"BoxCenterInside", BoxRaised, Vec3(0.0f, 1.4f, 0.0f), true},
                      ShapeCase{"BoxCenterLeavesOrigin", BoxRaised, Vec3(0.0f, 0.4f, 0.0f), false},
                      ShapeCase{"BoxScaledInside", BoxScaledX, Vec3(0.9f, 0.0f, 0.0f), true},
                      ShapeCase{"BoxScaledOutside", BoxScaledX, Vec3(1.1f, 0.0f, 0.0f), false},
                      ShapeCase{"BoxTurnedAlongZ", BoxTurned, Vec3(0.0f, 0.0f, 1.9f), true},
                      ShapeCase{"BoxTurnedNotAlongX", BoxTurned, Vec3(1.9f, 0.0f, 0.0f), false},
                      ShapeCase{"SphereLargestScaleInside", SphereStretched, Vec3(2.8f, 0.0f, 0.0f), true},
                      ShapeCase{"SphereLargestScaleOutside", SphereStretched, Vec3(3.2f, 0.0f, 0.0f), false},
                      ShapeCase{"SphereCenterScaledInside", SphereOffsetScaled, Vec3(2.9f, 0.0f, 0.0f), true},
                      ShapeCase{"SphereCenterScaledOutside", SphereOffsetScaled, Vec3(0.8f, 0.0f, 0.0f),
                                false},
                      ShapeCase{"CapsuleTipInside", CapsuleUpright, Vec3(0.0f, 1.4f, 0.0f), true},
                      ShapeCase{"CapsuleTipOutside", CapsuleUpright, Vec3(0.0f, 1.6f, 0.0f), false},
                      ShapeCase{"CapsuleSideInside", CapsuleUpright, Vec3(0.4f, 0.0f, 0.0f), true},
                      ShapeCase{"CapsuleSideOutside", CapsuleUpright, Vec3(0.6f, 0.0f, 0.0f), false},
                      ShapeCase{"CapsuleJustTouching", CapsuleUpright, Vec3(0.54f, 0.0f, 0.0f), true},
                      ShapeCase{"CapsuleNearMiss", CapsuleUpright, Vec3(0.56f, 0.0f, 0.0f), false},
                      ShapeCase{"CapsuleXTipInside", CapsuleAlongX, Vec3(1.4f, 0.0f, 0.0f), true},
                      ShapeCase{"CapsuleXNotUp", CapsuleAlongX, Vec3(0.0f, 1.4f, 0.0f), false},
                      ShapeCase{"CapsuleShortIsASphere", CapsuleShort, Vec3(0.0f, 0.9f, 0.0f), true},
                      ShapeCase{"CapsuleShortNoTaller", CapsuleShort, Vec3(0.0f, 1.1f, 0.0f), false},
                      ShapeCase{"CapsuleRadiusScaled", CapsuleWide, Vec3(0.9f, 0.0f, 0.0f), true},
                      ShapeCase{"CapsuleHeightNotScaled", CapsuleWide, Vec3(0.0f, 1.6f, 0.0f), false}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

// The zone's own scale is left alone; the parent's 3 turns its radius of 0.5 into 1.5. The ball's
// near side is at 1.35, inside that but far outside an unscaled zone.
TEST(ColliderShape, ParentScaleCountsAsWorldScale) {
    PhysicsScene scene;
    engine::SceneObject& parent = scene.Object("Parent", Vec3(0.0f));
    parent.GetTransform().SetLocalScale(Vec3(3.0f));
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 0.5f, true, &parent.GetTransform());
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(1.4f, 0.0f, 0.0f), 0.05f);
    scene.Step();
    EXPECT_TRUE(scene.physics.Touching(zone, ball));
}

// The ball spans x 1.75 to 2.25. A zone radius of 0.5 falls short, 2 and 2.5 reach it, and 1 falls
// short again, giving Enter, Stay and Exit in turn.
TEST(ColliderShape, SphereRadiusChangedAtRunTimeTakesEffectNextStep) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 0.5f, true);
    scene.Sphere("Ball", Vec3(2.0f, 0.0f, 0.0f), 0.25f);
    scene.Step();

    zone.SetRadius(2.0f);
    // The getter gives the new value at once, while the events wait for the next step.
    EXPECT_EQ(zone.Radius(), 2.0f);
    scene.Step();
    // The log wasn't cleared after the first step, so this exact match also proves that the small
    // zone raised no event.
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone"));

    // Growing while touching rebuilds the shape without ending the pair.
    scene.log.clear();
    zone.SetRadius(2.5f);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Stay:Ball", "Ball:Stay:Zone"));

    scene.log.clear();
    zone.SetRadius(1.0f);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Exit:Ball", "Ball:Exit:Zone"));
}

// The spheres overlap throughout and neither moves, so the flag alone causes the events. With it
// off, the pair has no trigger and gets an Exit; switching it back on starts a new pair with
// Enter, not Stay.
TEST(ColliderShape, TriggerFlagSwitchedWhileTouchingEndsThePairOnlyWhenNoTriggerIsLeft) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    scene.Step();
    scene.log.clear();
    zone.SetTrigger(false);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Exit:Ball", "Ball:Exit:Zone"));
    scene.log.clear();
    zone.SetTrigger(true);
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone"));
}

TEST(ColliderShape, BadSizesAreReportedAndReadAsZero) {
    // Created before the colliders, so that it is listening when their setters log.
    engine::LogCapture capture;
    PhysicsScene scene;
    engine::SphereCollider& sphere = scene.Sphere("Odd", Vec3(0.0f), -2.0f, true);
    EXPECT_EQ(sphere.Radius(), 0.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "SphereCollider on 'Odd': radius"));

    auto& box = scene.Object("Crate", Vec3(5.0f, 0.0f, 0.0f)).AddComponent<engine::BoxCollider>();
    box.SetSize(Vec3(1.0f, std::nanf(""), 1.0f));
    // Components are judged one by one: the bad y reads as zero while x and z keep their values.
    EXPECT_EQ(box.Size(), Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "BoxCollider on 'Crate': size"));
    scene.Step(2);  // a flat box and a point are still simulated without trouble

    auto& capsule = scene.Object("Pill", Vec3(-5.0f, 0.0f, 0.0f)).AddComponent<engine::CapsuleCollider>();
    // 7 matches no axis; the capsule must warn and fall back to y.
    capsule.SetDirection(static_cast<engine::CapsuleAxis>(7));  // as an authored integer may give
    scene.Step();
    // The default height of 2 times the y scale of 4 gives 8. Measured along x or z, the factor
    // would be 1.
    EXPECT_EQ(capsule.WorldShape(Vec3(1.0f, 4.0f, 1.0f)).height, 8.0f) << "measured along y";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "CapsuleCollider on 'Pill'"));
}

}  // namespace
