#pragma once
#include <memory>
#include <vector>

#include "engine/physics/PairFilter.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace engine {

class KinematicDynamicsWorld;

// The Bullet objects of one physics world: configuration, dispatcher, a dynamic AABB tree
// broadphase with the pair filter, the sequential impulse solver and the dynamics world.
// Sphere-box pairs (trigger spheres over boxes are the game's commonest) use Bullet's direct
// sphere-box test instead of its general convex one, which costs several times more; sphere-
// capsule and capsule-box pairs with a trigger use TriggerOverlapAlgorithm for the same reason.
class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& Dynamics();
    btCollisionDispatcher& Dispatcher() { return *dispatcher_; }

    void Add(btCollisionObject& object, int group, int mask);
    void Add(btRigidBody& body, int group, int mask);
    void Remove(btCollisionObject& object);
    static bool Contains(const btCollisionObject& object);
    // A kinematic body woken, moved or changed by its owner since the last step.
    void Woken(btRigidBody& body);
    // One step of exactly `seconds`, without Bullet's own fixed-step accumulator.
    void Step(float seconds);

private:
    // First, so they outlive the dispatcher that refers to them.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> triggerOverlaps_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<KinematicDynamicsWorld> dynamics_;
    PairFilter filter_;
};

}  // namespace engine
