/*
 * Puts bodies in small physics scenes, runs a known number of fixed steps and compares the
 * resulting pose and velocity with figures worked out from the step length. A dynamic body takes
 * its settings and forces first, then the steps move it and write its pose back to the transform.
 * For a kinematic body control runs the other way: the test moves the transform and the next step
 * carries that into the simulation. Tests share no scene, so none depends on another having run.
 * Collision results are checked within wider bounds than free motion, because contacts are solved
 * approximately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/LogCapture.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::ForceMode;
using engine::Vec3;

namespace {

// Must equal the fixed step that scene.Step() advances by, since the expected distances and speeds
// below are computed from it.
constexpr float kStep = 0.02f;

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool whileSimulated;  // given after the body's first step rather than before it joins
    float velocityX;      // after one step, for 10 along x on a body of mass 2
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is printed by name and not
// as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Gravity is off, so the force is the only thing that changes the velocity. The position check
// also fixes the order inside a step: velocity is updated first and the body then moves by the new
// value, so an impulse giving 5 m/s moves it 5 * 0.02 = 0.1 in the same step.
TEST_P(ForceModes, VelocityAfterOneStepFollowsTheMode) {
    const ForceCase& c = GetParam();
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& body = scene.BodyBox("Bill", Vec3(0.0f), Vec3(0.2f), 2.0f);
    if (c.whileSimulated) {
        // With no gravity and no force yet, this step leaves the body at rest at the origin, so
        // both kinds of case can share one expected position.
        scene.Step();
    }
    body.AddForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
    scene.Step();
    EXPECT_NEAR(body.Velocity().x, c.velocityX, 1e-5f);
    EXPECT_NEAR(body.GetTransform().Position().x, c.velocityX * kStep, 1e-6f) << "moved by one step of it";
}

// Impulse divides by the mass (10 / 2 = 5) and VelocityChange does not (10). Force divides by the
// mass and scales by the step (10 / 2 * 0.02 = 0.1), while Acceleration only scales by the step
// (0.2). The lambda turns each case's name into the test's suffix, so names must be unique and
// hold only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"ImpulseBeforeJoining", ForceMode::Impulse, false, 5.0f},
                      ForceCase{"Impulse", ForceMode::Impulse, true, 5.0f},
                      ForceCase{"VelocityChangeBeforeJoining", ForceMode::VelocityChange, false, 10.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, true, 10.0f},
                      ForceCase{"ForceBeforeJoining", ForceMode::Force, false, 10.0f / 2.0f * kStep},
                      ForceCase{"Force", ForceMode::Force, true, 10.0f / 2.0f * kStep},
                      ForceCase{"Acceleration", ForceMode::Acceleration, true, 10.0f * kStep}),
    [](const ::testing::TestParamInfo<ForceCase>& p) { return std::string(p.param.name); });

TEST(Rigidbody, ImpulseShowsInTheVelocityAtOnce) {
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Bill", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.2f), 0.5f);
    body.AddForce(Vec3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
    // Read before any step has run: 1 / 0.5 = 2 must already be visible. An exact comparison works
    // because the division has no rounding error.
    EXPECT_EQ(body.Velocity(), Vec3(0.0f, 2.0f, 0.0f));
    scene.Step();
    body.AddForce(Vec3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    // Gravity has acted on y by now, so only x is compared.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-6f);
}

TEST(Rigidbody, FallingBodyPoseIsWrittenBackEveryStep) {
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Crate", Vec3(1.0f, 10.0f, -2.0f), Vec3(1.0f));
    const int steps = 10;
    scene.Step(steps);
    // Semi-implicit Euler: y = y0 - g * dt^2 * n (n + 1) / 2.
    const float expected = 10.0f - 9.81f * kStep * kStep * steps * (steps + 1) / 2.0f;
    // The numbers are 10 - 9.81 * 0.0004 * 55 = 9.7842. The continuous formula g * t^2 / 2 would
    // give 9.8038, far outside the tolerance, so this also pins down the integration scheme.
    EXPECT_NEAR(body.GetTransform().Position().y, expected, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep * steps, 1e-4f);
    // Nothing acts along x, so the coordinate must survive ten write-backs without any drift.
    EXPECT_EQ(body.GetTransform().Position().x, 1.0f);
}

TEST(Rigidbody, SpinIsWrittenBackAsRotation) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& body = scene.BodyBox("Top", Vec3(0.0f), Vec3(1.0f));
    // Any angular drag would slow the spin, and the body would stop short of the quarter turn.
    body.SetAngularDrag(0.0f);
    body.SetAngularVelocity(Vec3(0.0f, glm::pi<float>(), 0.0f));
    scene.Step(25);  // half a second: a quarter turn
    EXPECT_NEAR(
        engine::AngleBetween(body.GetTransform().Rotation(), engine::EulerToQuat(Vec3(0.0f, 90.0f, 0.0f))),
        0.0f, 0.05f);
}

TEST(Rigidbody, GravityCanBeChangedAndSwitchedOff) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f, -2.0f, 0.0f));
    engine::Rigidbody& falls = scene.BodyBox("Falls", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f));
    engine::Rigidbody& floats = scene.BodyBox("Floats", Vec3(5.0f, 10.0f, 0.0f), Vec3(1.0f));
    floats.SetUseGravity(false);
    scene.Step(10);
    // 55 is 1 + 2 + ... + 10, the sum from the semi-implicit scheme: 10 - 2 * 0.0004 * 55 = 9.956.
    EXPECT_NEAR(falls.GetTransform().Position().y, 10.0f - 2.0f * kStep * kStep * 55.0f, 1e-4f);
    EXPECT_EQ(floats.GetTransform().Position().y, 10.0f);
    // Gravity switched on again must act from the very next step; a single step lowers the body by
    // just 2 * 0.0004 = 0.0008, hence the plain less-than.
    floats.SetUseGravity(true);
    scene.Step();
    EXPECT_LT(floats.GetTransform().Position().y, 10.0f);
}

// Drag is applied implicitly, dividing the velocity by 1 + 3 * 0.02 = 1.06 each step, which gives
// about 5.584 after ten. Multiplying by 1 - 0.06 would give about 5.386 and fail. The implicit
// form cannot reverse the motion, however large the drag.
TEST(Rigidbody, DragSlowsByOneOverOnePlusDragTimesStep) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& body = scene.BodyBox("Puck", Vec3(0.0f), Vec3(0.5f));
    body.SetDrag(3.0f);
    body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    scene.Step(10);
    EXPECT_NEAR(body.Velocity().x, 10.0f / std::pow(1.0f + 3.0f * kStep, 10.0f), 1e-3f);
}

// Gravity stays on here, so the frozen y axis has to hold against both the pull and the upward
// velocity that is set. Spin is requested about all three axes, but only z is left free.
TEST(Rigidbody, FrozenAxesNeitherMoveNorTurn) {
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Rail", Vec3(0.0f, 3.0f, 0.0f), Vec3(0.5f));
    body.SetFreezePosition(false, true, false);
    body.SetFreezeRotation(true, true, false);
    body.SetAngularDrag(0.0f);
    body.SetVelocity(Vec3(1.0f, 1.0f, 0.0f));
    body.SetAngularVelocity(Vec3(2.0f, 2.0f, 2.0f));
    scene.Step(10);
    const engine::Transform& t = body.GetTransform();
    EXPECT_EQ(t.Position().y, 3.0f);
    EXPECT_NEAR(t.Position().x, 10.0f * kStep, 1e-4f);
    const Vec3 forward = t.Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f) << "turned about z only, which keeps forward";
    // 2 rad/s for 0.2 s is 0.4 rad, so Right().y should be near sin(0.4) = 0.39. This shows that
    // the free axis really turned.
    EXPECT_GT(std::abs(t.Right().y), 0.1f);
}

TEST(Rigidbody, KinematicSwitchStopsTheFallFollowsTheTransformThenFallsAgain) {
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Bill", Vec3(0.0f, 10.0f, 0.0f), Vec3(0.3f, 0.02f, 0.15f));
    scene.Step(10);
    body.SetKinematic(true);
    // Going kinematic drops the speed gained in the fall at once, without waiting for a step.
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    const float held = body.GetTransform().Position().y;
    scene.Step(10);
    EXPECT_EQ(body.GetTransform().Position().y, held);

    // Kinematic: the transform leads, and a trigger sees the body where the transform put it.
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(4.0f, 2.0f, 0.0f), 0.5f, true);
    body.GetTransform().SetPosition(Vec3(4.0f, 2.0f, 0.0f));
    // The step is what carries the new transform into the simulation and finds the overlap, so
    // Touching is asked only after it.
    scene.Step();
    EXPECT_TRUE(scene.physics.Touching(zone, *body.Object().GetComponent<engine::Collider>()));
    EXPECT_EQ(body.GetTransform().Position(), Vec3(4.0f, 2.0f, 0.0f));

    // The velocity set while kinematic is the one it starts with.
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    // The switch comes after SetVelocity, so the body starts with 1 m/s along x and gains one step
    // of gravity, -0.1962, along y.
    body.SetKinematic(false);
    scene.Step();
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep, 1e-4f);
    EXPECT_LT(body.GetTransform().Position().y, 2.0f);
}

// A walker as the game's enemies are built: a kinematic body whose only collider is a trigger.
// It follows its transform and reports touches; switched to dynamic it falls, and a solid
// collider given to it later makes it block what falls on it.
TEST(Rigidbody, KinematicBodyWithOnlyATriggerFollowsItsTransformFallsWhenDynamicAndBlocksOnceSolid) {
    PhysicsScene scene;
    // The post spans x 2.5 to 3.5, so the walker's sphere of radius 0.5 is clear of it at x = 0
    // and overlaps it at x = 2.5.
    engine::SphereCollider& post = scene.Sphere("Post", Vec3(3.0f, 5.0f, 0.0f), 0.5f);
    engine::SceneObject& walker = scene.Object("Walker", Vec3(0.0f, 5.0f, 0.0f));
    engine::SphereCollider& sense = scene.AddSphere(walker, 0.5f, true);
    engine::Rigidbody& body = walker.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    scene.Step(5);
    EXPECT_EQ(walker.GetTransform().Position(), Vec3(0.0f, 5.0f, 0.0f)) << "kinematic: no fall";
    walker.GetTransform().SetPosition(Vec3(2.5f, 5.0f, 0.0f));
    scene.Step();
    EXPECT_TRUE(scene.physics.Touching(sense, post));

    body.SetKinematic(false);
    // The walker still overlaps the solid post here. Its only collider is a trigger, so nothing
    // holds it up and it gains the full free-fall speed of 1.962, dropping about 0.216.
    scene.Step(10);
    EXPECT_LT(walker.GetTransform().Position().y, 4.9f) << "dynamic: it falls";
    EXPECT_NEAR(body.Velocity().y, -9.81f * 10.0f * kStep, 1e-3f);
    body.SetKinematic(true);
    const Vec3 held = walker.GetTransform().Position();
    scene.Step(5);
    EXPECT_EQ(walker.GetTransform().Position(), held);

    // The new box is 0.2 thick, so its top lies 0.1 above the walker's origin. A crate of size 0.4
    // should come to rest with its centre about 0.3 above that origin, between the two bounds
    // below. Without the block, one second of falling would take it metres lower.
    walker.AddComponent<engine::BoxCollider>().SetSize(Vec3(2.0f, 0.2f, 2.0f));
    engine::Rigidbody& crate = scene.BodyBox("Crate", held + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.4f));
    scene.Step(50);
    EXPECT_GT(crate.GetTransform().Position().y, held.y) << "the crate rests on the walker's new solid";
    EXPECT_LT(crate.GetTransform().Position().y, held.y + 0.5f);
}

namespace {

// A free ball at the origin, and the kinematic paddle at x = -2 moved into it at 2 m/s for 40
// steps by its transform, then stopped.
engine::Rigidbody& PushBallWithPaddle(PhysicsScene& scene, engine::Rigidbody& paddle) {
    // The ball's near side is at x = -0.5 and the face of a unit paddle starts at -1.5, so they
    // meet around step 25. The remaining steps push.
    engine::SceneObject& ball = scene.Object("Ball", Vec3(0.0f));
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    auto& body = ball.AddComponent<engine::Rigidbody>();
    for (int step = 1; step <= 40; ++step) {
        // Computed from the step number and not added up, so rounding does not build up and the
        // final position can be compared exactly. 0.04 per 0.02 s step gives the 2 m/s.
        paddle.GetTransform().SetPosition(Vec3(-2.0f + 0.04f * static_cast<float>(step), 0.0f, 0.0f));
        scene.Step();
    }
    // The reference stays usable only while the scene that holds the ball exists.
    return body;
}

}  // namespace

TEST(Rigidbody, KinematicBodyMovedByItsTransformPushesWithItsVelocity) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& paddle = scene.BodyBox("Paddle", Vec3(-2.0f, 0.0f, 0.0f), Vec3(1.0f));
    paddle.SetKinematic(true);
    engine::Rigidbody& body = PushBallWithPaddle(scene, paddle);
    // The paddle now stands still. With gravity off the ball must keep its speed by itself, which
    // a mere push out of the overlap would not give.
    scene.Step(5);
    EXPECT_GT(body.Velocity().x, 1.5f) << "the ball carries on at about the paddle's speed";
    // The contact must not move the paddle: a kinematic body stays exactly where its transform was
    // put.
    EXPECT_EQ(paddle.GetTransform().Position().x, -2.0f + 0.04f * 40.0f);
}

// Dropped bills lie as kinematic bodies by the thousand: at rest they sleep and cost nothing,
// yet a trigger passing over one still meets it, and moved again it pushes with its velocity.
TEST(Rigidbody, AKinematicBodyAtRestSleepsYetIsMetByTriggersAndPushesWhenMovedAgain) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& paddle = scene.BodyBox("Paddle", Vec3(-2.0f, 0.0f, 0.0f), Vec3(1.0f));
    paddle.SetKinematic(true);
    scene.Step(3);
    EXPECT_TRUE(paddle.IsSleeping()) << "still for a whole step: asleep";

    engine::SphereCollider& hand = scene.Sphere("Hand", Vec3(-2.0f, 5.0f, 0.0f), 0.5f, true);
    const std::size_t mark = scene.log.size();
    hand.GetTransform().SetPosition(Vec3(-2.0f, 0.8f, 0.0f));
    // The paddle's top is at y 0.5 and the hand reaches down to 0.3, so they overlap by 0.2.
    // Neither a push nor a wake-up may follow from it.
    scene.Step();
    EXPECT_EQ(scene.Since(mark), (std::vector<std::string>{"Hand:Enter:Paddle"}));
    EXPECT_TRUE(paddle.IsSleeping()) << "a trigger's touch does not wake it";
    // The hand is taken away before the push, leaving the paddle's own move as the only thing that
    // can wake it.
    hand.GetTransform().SetPosition(Vec3(-2.0f, 5.0f, 0.0f));
    scene.Step();

    engine::Rigidbody& body = PushBallWithPaddle(scene, paddle);
    // Checked before the next steps, because standing still puts the paddle back to sleep.
    EXPECT_FALSE(paddle.IsSleeping());
    scene.Step(5);
    EXPECT_GT(body.Velocity().x, 1.5f) << "woken by the move, it hands the ball its speed";
    EXPECT_TRUE(paddle.IsSleeping()) << "at rest again";
}

// Gravity is left on as well, so an unchanged position shows that neither the impulse nor the fall
// reaches a kinematic body.
TEST(Rigidbody, ForcesOnAKinematicBodyAreIgnored) {
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Post", Vec3(0.0f), Vec3(1.0f));
    body.SetKinematic(true);
    body.AddForce(Vec3(5.0f, 0.0f, 0.0f), ForceMode::Impulse);
    scene.Step(5);
    EXPECT_EQ(body.GetTransform().Position(), Vec3(0.0f));
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
}

TEST(Rigidbody, DynamicBodyMovedByItsTransformContinuesFromThereWithItsVelocity) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::Rigidbody& body = scene.BodyBox("Bill", Vec3(0.0f), Vec3(0.2f));
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    scene.Step(5);
    body.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 7.0f));
    scene.Step();
    // Five steps had taken x to 0.1. After the move x restarts from 0 and gains one step of 1 m/s,
    // so 0.02 is expected; 0.12 would mean the old simulated position had been kept.
    EXPECT_NEAR(body.GetTransform().Position().x, kStep, 1e-5f);
    EXPECT_NEAR(body.GetTransform().Position().z, 7.0f, 1e-5f);
}

// A killed enemy's bill: thrown with an impulse, it tumbles and settles on the ground.
TEST(Rigidbody, ThrownBillLandsAndRestsOnTheGround) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody& bill = scene.BodyBox("Bill", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.3f, 0.02f, 0.15f));
    bill.AddForce(1.5f * Vec3(0.8f, 0.4f, -0.6f), ForceMode::Impulse);
    scene.Step(200);
    const Vec3 p = bill.GetTransform().Position();
    // Lying flat, a bill 0.02 thick has its centre at 0.01. The margin allows for contact error,
    // and the x and z bounds only ask that it flew the way it was thrown.
    EXPECT_NEAR(p.y, 0.01f, 0.02f);
    EXPECT_GT(p.x, 0.3f);
    EXPECT_LT(p.z, -0.2f);
    EXPECT_LT(glm::length(bill.Velocity()), 0.05f);
}

TEST(Rigidbody, StaticColliderMovedIntoASleepingBodyWakesAndPushesIt) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody& crate = scene.BodyBox("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f));
    engine::BoxCollider& wall = scene.Box("Wall", Vec3(-3.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 3.0f));
    scene.Step(200);
    // An assertion that ends the test, since without a sleeping crate the wake-up checked below
    // would prove nothing.
    ASSERT_TRUE(crate.IsSleeping());
    for (int step = 0; step < 50; ++step) {  // the wall slides to x = -0.5, into the crate
        wall.GetTransform().SetPosition(Vec3(-3.0f + 0.05f * static_cast<float>(step + 1), 1.0f, 0.0f));
        scene.Step();
    }
    EXPECT_FALSE(crate.IsSleeping());
    scene.Step(25);  // a static collider has no velocity: the overlap is pushed out over a few steps
    // The wall's right face ends at x = 0, so a crate of size 1 is clear of it with its centre at
    // 0.5. The bound leaves 0.05 for overlap the solver has not removed.
    EXPECT_GT(crate.GetTransform().Position().x, 0.45f) << "pushed out of the wall";
}

TEST(Rigidbody, BodiesStackOnEachOther) {
    PhysicsScene scene;
    scene.Ground();
    engine::Rigidbody& lower = scene.BodyBox("Lower", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), 5.0f);
    // Starts 1.5 above its resting height and slightly off centre; its middle is still well over
    // the lower box, so it should land without tipping.
    engine::Rigidbody& upper = scene.BodyBox("Upper", Vec3(0.1f, 3.0f, 0.0f), Vec3(1.0f));
    scene.Step(150);
    EXPECT_NEAR(lower.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 0.05f);
}

// The body's centre of mass follows the collider's centre and not the object's origin. The written
// pose must therefore convert back, which makes the origin swing round the box; turning about the
// origin would leave it at x = 0.
TEST(Rigidbody, BodyTurnsAboutItsSingleCollidersCentre) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::SceneObject& o = scene.Object("Lever", Vec3(0.0f));
    o.AddComponent<engine::BoxCollider>().SetCenter(Vec3(2.0f, 0.0f, 0.0f));
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetAngularDrag(0.0f);
    body.SetAngularVelocity(Vec3(0.0f, glm::pi<float>(), 0.0f));
    scene.Step(50);  // a half turn about the box at x = 2: the object's origin ends at x = 4
    EXPECT_NEAR(o.GetTransform().Position().x, 4.0f, 0.02f);
    EXPECT_NEAR(o.GetTransform().Position().z, 0.0f, 0.02f);
}

TEST(Rigidbody, ChildCollidersMakeOneBody) {
    PhysicsScene scene;
    scene.Ground();
    engine::SceneObject& cart = scene.Object("Cart", Vec3(0.0f, 2.0f, 0.0f));
    // Added before any wheel exists, so colliders that appear later under the cart have to find
    // this body by themselves.
    auto& body = cart.AddComponent<engine::Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        engine::SceneObject& wheel = scene.Object("Wheel", Vec3(x, 1.75f, 0.0f), &cart.GetTransform());
        wheel.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
        // The link must hold as soon as the collider is added, without a step in between.
        EXPECT_EQ(wheel.GetComponent<engine::Collider>()->AttachedRigidbody(), &body);
    }
    scene.Step(100);
    // Resting on both wheels, level: the wheels' centres 0.25 up, the cart 0.5 up.
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(engine::AngleBetween(cart.GetTransform().Rotation(), engine::IdentityQuat()), 0.0f, 1.0f);
}

TEST(Rigidbody, BadMassIsReportedAndReplaced) {
    // Has to exist before the bad mass is set, or the warning would be missed.
    engine::LogCapture capture;
    PhysicsScene scene;
    engine::Rigidbody& body = scene.BodyBox("Ghost", Vec3(0.0f), Vec3(1.0f));
    body.SetMass(-3.0f);
    EXPECT_EQ(body.Mass(), engine::Rigidbody::kMinMass);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Rigidbody on 'Ghost': mass"));
    // NaN fails ordinary comparisons, so a plain range check can let it through; here it must
    // become 0.
    body.SetDrag(std::nanf(""));
    EXPECT_EQ(body.Drag(), 0.0f);
    // One bad number in the solver would spread to the pose, so a finite position after a step
    // shows the replacements were the values used.
    scene.Step();
    EXPECT_TRUE(std::isfinite(body.GetTransform().Position().y));
}

}  // namespace

// A walker that sets its own velocity every step, pressed onto the ground: with friction 0 it
// keeps the velocity it sets; with the default friction the contact slows it.
TEST(Rigidbody, FrictionDecidesWhetherASetVelocityIsKeptOnTheGround) {
    for (float friction : {0.0f, 0.5f}) {
        PhysicsScene scene;
        scene.Ground();
        engine::Rigidbody& body = scene.BodyBox("Walker", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f));
        body.SetFriction(friction);
        // Without this, friction at the crate's foot could tip it, and the measured distance would
        // no longer show sliding alone.
        body.SetFreezeRotation(true, true, true);
        scene.Step(10);  // settled
        const float start = body.GetTransform().Position().x;
        const int steps = 50;
        for (int i = 0; i < steps; ++i) {
            // Set again before each step, as contact and gravity change it during the step. The -1
            // along y keeps the box pressed down so that friction has a load to work on.
            body.SetVelocity(Vec3(6.0f, -1.0f, 0.0f));
            scene.Step();
        }
        // Measured from the distance covered, since friction acts within the step: 50 steps of
        // 0.02 s make one second, so 6 m/s should cover 6 units.
        const float speed = (body.GetTransform().Position().x - start) / (steps * kStep);
        if (friction == 0.0f) {
            EXPECT_NEAR(speed, 6.0f, 0.01f);
        } else {
            EXPECT_LT(speed, 5.9f);
        }
    }
}
