#include "engine/physics/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <utility>

#include "engine/physics/KinematicDynamicsWorld.h"
#include "engine/physics/TriggerOverlapAlgorithm.h"

namespace engine {

BulletScene::BulletScene()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<KinematicDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
    for (const auto& [a, b] : {std::pair{SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE},
                               std::pair{CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE},
                               std::pair{CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                               std::pair{BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}}) {
        triggerOverlaps_.push_back(std::make_unique<TriggerOverlapAlgorithm::CreateFunc>(
            configuration_->getCollisionAlgorithmCreateFunc(a, b)));
        dispatcher_->registerCollisionCreateFunc(a, b, triggerOverlaps_.back().get());
    }
    // Only awake objects can have moved; sleeping bodies and resting statics keep their bounds.
    dynamics_->setForceUpdateAllAabbs(false);
    // Six solver passes, the usual game engine default, settle resting bills as well as Bullet's
    // ten and cost less when hundreds of contacts are awake.
    dynamics_->getSolverInfo().m_numIterations = 6;
}

BulletScene::~BulletScene() {
    // Whatever is still in the world belongs to the caller; only detach it.
    for (int i = dynamics_->getNumCollisionObjects() - 1; i >= 0; --i) {
        dynamics_->removeCollisionObject(dynamics_->getCollisionObjectArray()[i]);
    }
}

void BulletScene::Add(btCollisionObject& object, int group, int mask) {
    dynamics_->addCollisionObject(&object, group, mask);
}

void BulletScene::Add(btRigidBody& body, int group, int mask) {
    dynamics_->addRigidBody(&body, group, mask);
}

bool BulletScene::Contains(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr;
}

void BulletScene::Remove(btCollisionObject& object) {
    dynamics_->removeCollisionObject(&object);
}

btDiscreteDynamicsWorld& BulletScene::Dynamics() {
    return *dynamics_;
}

void BulletScene::Woken(btRigidBody& body) {
    dynamics_->Woken(body);
}

void BulletScene::Step(float seconds) {
    // maxSubSteps 0: Bullet takes `seconds` as one step and interpolates nothing.
    dynamics_->stepSimulation(seconds, 0, seconds);
}

}  // namespace engine
