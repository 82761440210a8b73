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

void KinematicDynamicsWorld::removeRigidBody(btRigidBody* body) {
    const int slot = body->getUserIndex();
    if (slot >= 0 && static_cast<std::size_t>(slot) < parked_.size()) {
        parked_[static_cast<std::size_t>(slot)] = Parked::No;
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void KinematicDynamicsWorld::Park(btRigidBody& body, Parked& parked) {
    const int at = m_nonStaticRigidBodies.findLinearSearch(&body);
    if (at == m_nonStaticRigidBodies.size()) {
        parked = Parked::NeverIn;  // flagged static as well: Bullet keeps it out of the list itself
        return;
    }
    m_nonStaticRigidBodies.swap(at, m_nonStaticRigidBodies.size() - 1);
    m_nonStaticRigidBodies.pop_back();
    parked = Parked::TakenOut;
}

void KinematicDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As btDiscreteDynamicsWorld does it: every awake kinematic body, in the world's order. It is
    // the first thing of a step, so the sleepers are parked, and the woken put back, here.
    for (int i = 0; i < m_collisionObjects.size(); i++) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (body == nullptr) {
            continue;
        }
        const int slot = body->getUserIndex();
        Parked* parked = nullptr;
        if (slot >= 0) {
            if (static_cast<std::size_t>(slot) >= parked_.size()) {
                parked_.resize(static_cast<std::size_t>(slot) + 1, Parked::No);
            }
            parked = &parked_[static_cast<std::size_t>(slot)];
        }
        const bool kinematic = body->isKinematicObject();
        if (body->getActivationState() == ISLAND_SLEEPING && kinematic) {
            if (parked != nullptr && *parked == Parked::No) {
                Park(*body, *parked);
            }
            continue;
        }
        if (parked != nullptr && *parked != Parked::No) {
            if (*parked == Parked::TakenOut) {
                m_nonStaticRigidBodies.push_back(body);
            }
            *parked = Parked::No;
        }
        if (kinematic) {  // and awake: a sleeping one was passed above
            SaveKinematicState(*body, timeStep);
        }
    }
}

void KinematicDynamicsWorld::SaveKinematicState(btRigidBody& body, btScalar timeStep) {
    const int slot = body.getUserIndex();
    if (slot < 0 || timeStep == btScalar(0) || body.getMotionState() != nullptr) {
        body.saveKinematicState(timeStep);
        return;
    }
    if (static_cast<std::size_t>(slot) >= rests_.size()) {
        rests_.resize(static_cast<std::size_t>(slot) + 1);
    }
    Rest& rest = rests_[static_cast<std::size_t>(slot)];
    const btTransform& pose = body.getWorldTransform();
    const bool resting = Same(body.getInterpolationWorldTransform(), pose);
    if (resting && rest.known && rest.step == timeStep && Same(rest.pose, pose) &&
        Same(body.getLinearVelocity(), rest.linear) && Same(body.getAngularVelocity(), rest.angular) &&
        Same(body.getInterpolationLinearVelocity(), rest.linear) &&
        Same(body.getInterpolationAngularVelocity(), rest.angular)) {
        return;
    }
    body.saveKinematicState(timeStep);
    rest.known = resting;
    if (resting) {
        rest.step = timeStep;
        rest.pose = pose;
        rest.linear = body.getLinearVelocity();
        rest.angular = body.getAngularVelocity();
    }
}

}  // namespace engine
