/*
 * Steps small worlds and checks where a VirtualCamera puts its object and its camera: following,
 * damping, aiming, noise, and which rig drives a shared camera. No test updates a rig directly:
 * World::Step does it, so fields are set first, then the world is stepped and the pose read. Most
 * tests use a fixture with camera and rig on one object, while the last three give them separate
 * objects. The damping tests expect exponential decay, with 0.01^(time / damping) of the distance
 * left.
 */
#include "engine/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Random.h"

namespace engine {
namespace {

void ExpectNearPoint(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A rig with its camera on one object and a target to follow.
struct Rig {
    // Must stay the first member: the initialisers below create their objects in it, and it is
    // destroyed after them.
    World world;
    Transform& target = world.CreateObject("Target").GetTransform();
    SceneObject& cameraObject = world.CreateObject("Rig");
    Camera& camera = cameraObject.AddComponent<Camera>();
    VirtualCamera& rig = cameraObject.AddComponent<VirtualCamera>();

    Rig() {
        // A fixed seed gives each fixture the same noise, which the reproducibility test relies
        // on.
        rig.noiseSeed = 7;
        rig.followTarget = &target;
    }
    void Run(int frames, double delta) {
        for (int i = 0; i < frames; ++i) {
            world.Step(delta);
        }
    }
    // Reads the object that carries the camera, so any shake is included.
    Vec3 Position() const { return cameraObject.GetTransform().Position(); }
};

TEST(VirtualCameraTest, RigidFollowSitsAtTargetPlusWorldOffsetAndSetsLens) {
    Rig r;
    r.target.SetPosition({4, 0, 10});
    // An offset turned by these 90 degrees would put the camera at (-9, 18, 10) instead of (4, 18,
    // -3).
    r.target.SetEulerAngles({0, 90, 0});  // the offset must not turn with the target
    r.rig.followOffset = {0, 18, -13};
    // Without damping a single step must cover the whole distance.
    r.rig.damping = Vec3(0.0f);
    r.rig.fieldOfView = 42.0f;
    r.Run(1, 1.0 / 60.0);
    ExpectNearPoint(r.Position(), {4, 18, -3}, 1e-5f);
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 42.0f);
}

TEST(VirtualCameraTest, DampingIsTheTimeToOnePercentPerAxis) {
    Rig r;
    // The target stays at the origin, so the position read later is the distance still to go.
    r.cameraObject.GetTransform().SetPosition({10, 10, 10});
    r.rig.damping = {1.0f, 2.0f, 0.0f};
    r.Run(30, 1.0 / 60.0);
    // Half the damping time keeps 10 % of the distance, the whole of it 1 %; 0 is rigid.
    ExpectNearPoint(r.Position(), {1.0f, std::sqrt(10.0f), 0}, 1e-3f);
    r.Run(30, 1.0 / 60.0);
    // After one second x has 10 * 0.01 = 0.1 left; y, with twice the damping time, has 10 *
    // 0.01^0.5 = 1.
    ExpectNearPoint(r.Position(), {0.1f, 1.0f, 0}, 1e-3f);
    r.Run(60, 1.0 / 60.0);
    ExpectNearPoint(r.Position(), {0.001f, 0.1f, 0}, 1e-4f);
}

// The character runs at 6 units/s; the authored damping 1 must keep it near the screen's middle.
TEST(VirtualCameraTest, SteadyRunIsTrailedBySpeedOverRateAtEveryFrameRate) {
    constexpr float kSpeed = 6.0f;
    // The trail settles where the camera closes the gap as fast as the target opens it. The
    // closing rate is ln(100) / damping, about 4.6 per second, so the gap is 6 / 4.6.
    const float expectedLag = kSpeed * 1.0f / std::log(100.0f);  // about 1.3 units
    for (const int framesPerSecond : {30, 60, 144, 25}) {
        SCOPED_TRACE(framesPerSecond);
        Rig r;
        r.rig.followOffset = {0, 18, -13};
        r.rig.damping = {1.0f, 0.5f, 1.0f};
        r.Run(1, 1.0 / framesPerSecond);
        const double delta = 1.0 / framesPerSecond;
        // Four seconds at damping 1 leave 0.01^4 of the starting distance, far below the
        // tolerance, so only the steady trail is measured.
        for (int frame = 1; frame <= 4 * framesPerSecond; ++frame) {
            // Computed from the frame number, not summed up, so rounding does not build up
            // differently at each rate.
            r.target.SetPosition({0, 0, kSpeed * static_cast<float>(frame * delta)});
            r.world.Step(delta);
        }
        const Vec3 lag = r.target.Position() + r.rig.followOffset - r.Position();
        ExpectNearPoint(lag, {0, 0, expectedLag}, 2e-3f);
    }
}

// A turn of the run: the camera's path through it is the same whatever the frame rate.
TEST(VirtualCameraTest, MovingTargetIsFollowedAlikeAtDifferentFrameRates) {
    const auto runAt = [](int framesPerSecond) {
        Rig r;
        r.rig.damping = {1.0f, 0.3f, 2.0f};
        r.target.SetPosition({0, 0, 6});
        // Camera and target share the path's starting point, so the comparison is of the turn
        // alone and not of an initial catch-up.
        r.cameraObject.GetTransform().SetPosition({0, 0, 6});
        r.Run(1, 1.0 / framesPerSecond);
        const double delta = 1.0 / framesPerSecond;
        std::vector<Vec3> everyTenthSecond;
        for (int frame = 1; frame <= 3 * framesPerSecond; ++frame) {
            const float t = static_cast<float>(frame * delta);
            r.target.SetPosition({6.0f * std::sin(t), t, 6.0f * std::cos(t)});
            r.world.Step(delta);
            // The rates used here must be multiples of 10 to be sampled at the same times. At 30
            // this is every 3rd frame and at 600 every 60th, 30 samples in 3 seconds; 25 would
            // give every 2nd frame, or 0.08 s.
            if (frame % (framesPerSecond / 10) == 0) {
                everyTenthSecond.push_back(r.Position());
            }
        }
        return everyTenthSecond;
    };
    // Steps this short come close to a continuous motion, against which the coarser rates are
    // measured.
    const std::vector<Vec3> reference = runAt(600);
    for (const int framesPerSecond : {30, 60, 150}) {
        SCOPED_TRACE(framesPerSecond);
        const std::vector<Vec3> path = runAt(framesPerSecond);
        // The loop below indexes both paths with one counter, so it must not run when the lengths
        // differ.
        ASSERT_EQ(path.size(), reference.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            ExpectNearPoint(path[i], reference[i], 0.02f);
        }
    }
}

TEST(VirtualCameraTest, DampingIsIndependentOfFrameRate) {
    Rig slow;
    Rig fast;
    for (Rig* r : {&slow, &fast}) {
        r->cameraObject.GetTransform().SetPosition({-3, 8, 20});
        r->target.SetPosition({2, 1, -4});
        r->rig.followOffset = {0, 5, -5};
        r->rig.damping = {0.3f, 1.0f, 0.7f};
    }
    // Decay factors multiply, so two steps of 1/60 s must leave the same distance as one of 1/30
    // s. A fixed fraction per frame would fail here.
    slow.Run(1, 1.0 / 30.0);
    fast.Run(2, 1.0 / 60.0);
    ExpectNearPoint(slow.Position(), fast.Position(), 1e-4f);
    // Brings both to 1.5 seconds in all, 45 steps against 90, to show that no difference builds
    // up.
    slow.Run(44, 1.0 / 30.0);
    fast.Run(88, 1.0 / 60.0);
    ExpectNearPoint(slow.Position(), fast.Position(), 1e-4f);
}

TEST(VirtualCameraTest, AimLooksAtTargetPlusTrackedOffset) {
    Rig r;
    // With nothing to follow the camera stays at the origin, so the expected direction is simply
    // the aim point (0, 5, 10) normalised.
    r.rig.followTarget = nullptr;
    SceneObject& aim = r.world.CreateObject("Aim");
    aim.GetTransform().SetPosition({0, 0, 10});
    r.rig.aimTarget = &aim.GetTransform();
    r.rig.trackedObjectOffset = {0, 5, 0};
    r.Run(1, 1.0 / 60.0);
    ExpectNearPoint(r.cameraObject.GetTransform().Forward(), glm::normalize(Vec3(0, 5, 10)), 1e-5f);
}

TEST(VirtualCameraTest, WithoutAimTargetRotationIsKept) {
    Rig r;
    r.cameraObject.GetTransform().SetEulerAngles({50, 0, 0});
    r.rig.damping = Vec3(0.0f);
    r.Run(3, 1.0 / 60.0);
    EXPECT_LT(AngleBetween(r.cameraObject.GetTransform().Rotation(), EulerToQuat({50, 0, 0})), 1e-3f);
}

TEST(VirtualCameraTest, ZeroAmplitudeAddsNoNoise) {
    Rig r;
    r.rig.damping = Vec3(0.0f);
    // The noise itself is set, so the zero gain alone has to silence it.
    r.rig.positionNoise = Vec3(1.0f);
    r.rig.noiseAmplitudeGain = 0.0f;
    for (int i = 0; i < 120; ++i) {
        r.world.Step(1.0 / 60.0);
        EXPECT_EQ(r.Position(), Vec3(0.0f));
        EXPECT_EQ(r.cameraObject.GetTransform().Rotation(), IdentityQuat());
    }
}

TEST(VirtualCameraTest, NoiseStaysWithinAmplitudeMovesAndLeavesNoDrift) {
    Rig r;
    r.rig.damping = Vec3(0.0f);
    r.rig.positionNoise = {0.5f, 0.25f, 1.0f};
    r.rig.rotationNoise = {2.0f, 2.0f, 1.0f};
    r.rig.noiseAmplitudeGain = 3.0f;
    r.rig.noiseFrequencyGain = 2.0f;
    float largest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        r.world.Step(1.0 / 60.0);
        const Vec3 p = r.Position();
        const Vec3 turn = r.rig.NoiseRotationOffset();
        for (int axis = 0; axis < 3; ++axis) {
            // The target sits at the origin, so the position is the shake itself. Its limit on
            // each axis is gain times amplitude: 1.5, 0.75 and 3 for the position, 6, 6 and 3 for
            // the rotation.
            ASSERT_LE(std::abs(p[axis]), 3.0f * r.rig.positionNoise[axis] + 1e-5f);
            ASSERT_LE(std::abs(turn[axis]), 3.0f * r.rig.rotationNoise[axis] + 1e-5f);
        }
        largest = std::max(largest, glm::length(p));
    }
    // The limits above would also hold for a camera that never moves.
    EXPECT_GT(largest, 0.3f);
    // The shake is drawn on top of the rig's pose: switching it off restores that pose exactly.
    r.rig.noiseAmplitudeGain = 0.0f;
    r.world.Step(1.0 / 60.0);
    ExpectNearPoint(r.Position(), {0, 0, 0}, 1e-6f);
    EXPECT_LT(AngleBetween(r.cameraObject.GetTransform().Rotation(), IdentityQuat()), 1e-3f);
}

TEST(VirtualCameraTest, NoiseIsReproducibleFromItsSeed) {
    Rig a;
    Rig b;
    for (Rig* r : {&a, &b}) {
        r->rig.damping = Vec3(0.0f);
        r->rig.positionNoise = Vec3(1.0f);
        r->rig.noiseAmplitudeGain = 1.0f;
    }
    for (int i = 0; i < 50; ++i) {
        // The two worlds take equal steps, so noise from equal seeds must match exactly, without a
        // tolerance.
        a.world.Step(0.02);
        b.world.Step(0.02);
        ASSERT_EQ(a.Position(), b.Position());
    }
}

TEST(VirtualCameraTest, SeparateOutputCameraGetsShakeWhileRigStaysClean) {
    World world;
    SceneObject& rigObject = world.CreateObject("Rig");
    VirtualCamera& rig = rigObject.AddComponent<VirtualCamera>();
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    Transform& target = world.CreateObject("Target").GetTransform();
    target.SetPosition({1, 2, 3});
    rig.outputCamera = &camera;
    rig.followTarget = &target;
    rig.damping = Vec3(0.0f);
    rig.positionNoise = Vec3(1.0f);
    rig.noiseAmplitudeGain = 1.0f;
    rig.noiseSeed = 3;
    rig.fieldOfView = 33.0f;
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0 / 60.0);
    }
    // The rig's own object must hold the pose without shake; only the output camera gets the
    // offset on top.
    ExpectNearPoint(rigObject.GetTransform().Position(), {1, 2, 3}, 1e-6f);
    ExpectNearPoint(camera.GetTransform().Position(), Vec3(1, 2, 3) + rig.NoisePositionOffset(), 1e-5f);
    // If the offset were zero, the comparison above could not tell whether the shake reaches the
    // camera.
    EXPECT_GT(glm::length(rig.NoisePositionOffset()), 0.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 33.0f);
}

TEST(VirtualCameraTest, HighestPriorityRigDrivesSharedCamera) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    VirtualCamera& low = world.CreateObject("Low").AddComponent<VirtualCamera>();
    VirtualCamera& high = world.CreateObject("High").AddComponent<VirtualCamera>();
    for (VirtualCamera* rig : {&low, &high}) {
        rig->outputCamera = &camera;
    }
    low.priority = 5;
    low.fieldOfView = 20.0f;
    high.priority = 9;
    high.fieldOfView = 70.0f;
    // Both rigs target the same camera in this step, and the lens shows which of them won.
    world.Step(0.1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70.0f);
    EXPECT_FALSE(low.IsLive());
    // The lower rig takes over with the next step, without being touched itself.
    high.SetEnabled(false);
    world.Step(0.1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 20.0f);
}

TEST(VirtualCameraTest, ADestroyedRigHandsTheCameraBack) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    VirtualCamera& low = world.CreateObject("Low").AddComponent<VirtualCamera>();
    SceneObject& highObject = world.CreateObject("High");
    VirtualCamera& high = highObject.AddComponent<VirtualCamera>();
    for (VirtualCamera* rig : {&low, &high}) {
        rig->outputCamera = &camera;
    }
    low.priority = 5;
    low.fieldOfView = 20.0f;
    high.priority = 9;
    high.fieldOfView = 70.0f;
    world.Step(0.1);
    EXPECT_TRUE(high.IsLive());
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70.0f);

    // The rig goes with its object, so its reference must not be used from here on.
    world.Destroy(highObject);
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_TRUE(low.IsLive());
    EXPECT_FLOAT_EQ(camera.fieldOfView, 20.0f);
}

}  // namespace
}  // namespace engine
