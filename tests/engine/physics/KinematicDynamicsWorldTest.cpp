#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/physics/KinematicDynamicsWorld.h"

namespace {

// One kinematic box and one dynamic box resting on it, in a world of the given kind.
template <class WorldType>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape shape{btVector3(1, 0.5f, 1)};
    btRigidBody platform{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape)};
    btRigidBody crate{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape, btVector3(1, 1, 1))};

    Scene() {
        platform.setCollisionFlags(platform.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        platform.setActivationState(DISABLE_DEACTIVATION);
        platform.setUserIndex(0);
        crate.setUserIndex(1);
        crate.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)));
        world.addRigidBody(&platform);
        world.addRigidBody(&crate);
    }
    ~Scene() {
        world.removeRigidBody(&crate);
        world.removeRigidBody(&platform);
    }
};

void ExpectSame(const btVector3& a, const btVector3& b) {
    EXPECT_EQ(a.x(), b.x());
    EXPECT_EQ(a.y(), b.y());
    EXPECT_EQ(a.z(), b.z());
}

// Places both scenes' platforms for `step`, steps both worlds, and expects the same motion.
template <class Place>
void StepBoth(Scene<btDiscreteDynamicsWorld>& plain, Scene<engine::KinematicDynamicsWorld>& kept, int step,
              const Place& place) {
    place(plain, step);
    place(kept, step);
    plain.world.stepSimulation(0.02f, 0, 0.02f);
    kept.world.stepSimulation(0.02f, 0, 0.02f);
    ExpectSame(kept.platform.getLinearVelocity(), plain.platform.getLinearVelocity());
    ExpectSame(kept.platform.getAngularVelocity(), plain.platform.getAngularVelocity());
    ExpectSame(kept.platform.getWorldTransform().getOrigin(), plain.platform.getWorldTransform().getOrigin());
    ExpectSame(kept.crate.getWorldTransform().getOrigin(), plain.crate.getWorldTransform().getOrigin());
    ExpectSame(kept.crate.getLinearVelocity(), plain.crate.getLinearVelocity());
}

TEST(KinematicDynamicsWorldTest, StepsBitForBitAsBulletsOwnWorld) {
    Scene<btDiscreteDynamicsWorld> plain;
    Scene<engine::KinematicDynamicsWorld> kept;
    // Rests, turns and slides, rests again, has a velocity set by code while resting, and
    // comes back to a pose it had before.
    const auto place = [](auto& scene, int step) {
        btTransform pose(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0.5f, 0, 0));
        if (step >= 20 && step < 30) {
            pose = btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f + 0.05f * static_cast<float>(step - 20)),
                               btVector3(0.5f + 0.02f * static_cast<float>(step - 20), 0, 0));
        } else if (step >= 30 && step < 60) {
            pose = btTransform(btQuaternion(btVector3(0, 1, 0), 0.8f), btVector3(0.7f, 0, 0));
        }
        scene.platform.setWorldTransform(pose);
        if (step == 45) {
            scene.platform.setLinearVelocity(btVector3(3, 0, 0));
            scene.platform.setAngularVelocity(btVector3(0, 1, 0));
        }
    };
    for (int step = 0; step < 90; ++step) {
        SCOPED_TRACE(step);
        StepBoth(plain, kept, step, place);
    }
}

TEST(KinematicDynamicsWorldTest, AKinematicBodyPutToSleepAndWokenStepsAsInBulletsOwnWorld) {
    Scene<btDiscreteDynamicsWorld> plain;
    Scene<engine::KinematicDynamicsWorld> kept;
    // As the engine sets a kinematic body up: kinematic only, not static as well, so that Bullet
    // keeps it among the bodies it walks. It rests, is put to sleep (and so taken out of those
    // walks), then slides again from where it lay, then switches to dynamic while asleep.
    const auto setUp = [](auto& scene) {
        scene.world.removeRigidBody(&scene.platform);
        scene.platform.setCollisionFlags(
            (scene.platform.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        scene.world.addRigidBody(&scene.platform);
    };
    setUp(plain);
    setUp(kept);
    const auto place = [](auto& scene, int step) {
        btRigidBody& platform = scene.platform;
        if (step == 10 || step == 50) {
            platform.forceActivationState(ISLAND_SLEEPING);
        }
        // The engine's world tells a dynamics world of its own that it woke the body.
        const auto woken = [&] {
            if constexpr (std::is_same_v<decltype(scene.world), engine::KinematicDynamicsWorld>) {
                scene.world.Woken(platform);
            }
        };
        if (step >= 30 && step < 40) {
            platform.forceActivationState(DISABLE_DEACTIVATION);
            platform.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                   btVector3(0.03f * static_cast<float>(step - 29), 0, 0)));
            woken();
        }
        if (step == 60) {
            platform.setCollisionFlags(platform.getCollisionFlags() &
                                       ~btCollisionObject::CF_KINEMATIC_OBJECT);
            platform.setMassProps(1, btVector3(1, 1, 1));
            platform.forceActivationState(ACTIVE_TAG);
            woken();
        }
    };
    for (int step = 0; step < 90; ++step) {
        SCOPED_TRACE(step);
        StepBoth(plain, kept, step, place);
        EXPECT_EQ(kept.world.getNonStaticRigidBodies().size() == 2,
                  step < 10 || (step >= 30 && step < 50) || step >= 60)
            << "the sleeping kinematic body is among the bodies walked";
    }
}

}  // namespace
