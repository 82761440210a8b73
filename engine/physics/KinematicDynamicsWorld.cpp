#include "engine/physics/KinematicDynamicsWorld.h"

#include <cstring>

namespace engine {

namespace {
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool Same(const btTransform& a, const btTransform& b) {
    return Same(a.getBasis(), b.getBasis()) && Same(a.getOrigin(), b.getOrigin());
}
}  // namespace

void KinematicDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As btDiscreteDynamicsWorld does it: every awake kinematic body, in the world's order.
    for (int i = 0; i < m_collisionObjects.size(); i++) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (body == nullptr || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) {
            continue;
        }
        const int slot = body->getUserIndex();
        if (slot < 0 || timeStep == btScalar(0) || body->getMotionState() != nullptr) {
            body->saveKinematicState(timeStep);
            continue;
        }
        if (static_cast<std::size_t>(slot) >= rests_.size()) {
            rests_.resize(static_cast<std::size_t>(slot) + 1);
        }
        Rest& rest = rests_[static_cast<std::size_t>(slot)];
        const btTransform& pose = body->getWorldTransform();
        const bool resting = Same(body->getInterpolationWorldTransform(), pose);
        if (resting && rest.known && rest.step == timeStep && Same(rest.pose, pose) &&
            Same(body->getLinearVelocity(), rest.linear) && Same(body->getAngularVelocity(), rest.angular) &&
            Same(body->getInterpolationLinearVelocity(), rest.linear) &&
            Same(body->getInterpolationAngularVelocity(), rest.angular)) {
            continue;
        }
        body->saveKinematicState(timeStep);
        rest.known = resting;
        if (resting) {
            rest.step = timeStep;
            rest.pose = pose;
            rest.linear = body->getLinearVelocity();
            rest.angular = body->getAngularVelocity();
        }
    }
}

}  // namespace engine
