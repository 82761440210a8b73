#include "engine/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include <cmath>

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
    World world;
    Transform& target = world.CreateObject("Target").GetTransform();
    SceneObject& cameraObject = world.CreateObject("Rig");
    Camera& camera = cameraObject.AddComponent<Camera>();
    VirtualCamera& rig = cameraObject.AddComponent<VirtualCamera>();

    Rig() {
        rig.noiseSeed = 7;
        rig.followTarget = &target;
    }
    void Run(int frames, double delta) {
        for (int i = 0; i < frames; ++i) {
            world.Step(delta);
        }
    }
    Vec3 Position() const { return cameraObject.GetTransform().Position(); }
};

TEST(VirtualCameraTest, RigidFollowSitsAtTargetPlusWorldOffsetAndSetsLens) {
    Rig r;
    r.target.SetPosition({4, 0, 10});
    r.target.SetEulerAngles({0, 90, 0});  // the offset must not turn with the target
    r.rig.followOffset = {0, 18, -13};
    r.rig.damping = Vec3(0.0f);
    r.rig.fieldOfView = 42.0f;
    r.Run(1, 1.0 / 60.0);
    ExpectNearPoint(r.Position(), {4, 18, -3}, 1e-5f);
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 42.0f);
}

TEST(VirtualCameraTest, DampingApproachesExponentiallyPerAxisAndConverges) {
    Rig r;
    r.cameraObject.GetTransform().SetPosition({10, 10, 10});
    r.rig.damping = {1.0f, 2.0f, 0.0f};
    r.Run(60, 1.0 / 60.0);
    // After one second each axis keeps exp(-t / damping) of its distance; 0 is rigid.
    ExpectNearPoint(r.Position(), {10 * std::exp(-1.0f), 10 * std::exp(-0.5f), 0}, 1e-3f);
    r.Run(60 * 30, 1.0 / 60.0);
    ExpectNearPoint(r.Position(), {0, 0, 0}, 1e-3f);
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
    slow.Run(1, 1.0 / 30.0);
    fast.Run(2, 1.0 / 60.0);
    ExpectNearPoint(slow.Position(), fast.Position(), 1e-4f);
    slow.Run(44, 1.0 / 30.0);
    fast.Run(88, 1.0 / 60.0);
    ExpectNearPoint(slow.Position(), fast.Position(), 1e-4f);
}

TEST(VirtualCameraTest, AimLooksAtTargetPlusTrackedOffset) {
    Rig r;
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
            ASSERT_LE(std::abs(p[axis]), 3.0f * r.rig.positionNoise[axis] + 1e-5f);
            ASSERT_LE(std::abs(turn[axis]), 3.0f * r.rig.rotationNoise[axis] + 1e-5f);
        }
        largest = std::max(largest, glm::length(p));
    }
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
    ExpectNearPoint(rigObject.GetTransform().Position(), {1, 2, 3}, 1e-6f);
    ExpectNearPoint(camera.GetTransform().Position(), Vec3(1, 2, 3) + rig.NoisePositionOffset(), 1e-5f);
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
    world.Step(0.1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70.0f);
    EXPECT_FALSE(low.IsLive());
    high.SetEnabled(false);
    world.Step(0.1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 20.0f);
}

}  // namespace
}  // namespace engine
