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

KinematicDynamicsWorld::Parked* KinematicDynamicsWorld::ParkedOf(const btRigidBody& body) {
    const int slot = body.getUserIndex();
    if (slot < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(slot) >= parked_.size()) {
        parked_.resize(static_cast<std::size_t>(slot) + 1, Parked::No);
    }
    return &parked_[static_cast<std::size_t>(slot)];
}

void KinematicDynamicsWorld::NoteAdded(btRigidBody& body) {
    if (Parked* parked = ParkedOf(body)) {
        *parked = Parked::No;
    }
    // As Bullet decides it when adding: a body flagged static stays out of the list.
    if (body.getCollisionShape() != nullptr && body.isStaticObject()) {
        unlisted_.push_back(&body);
    }
}

void KinematicDynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    NoteAdded(*body);
}

void KinematicDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NoteAdded(*body);
}

void KinematicDynamicsWorld::removeRigidBody(btRigidBody* body) {
    if (Parked* parked = ParkedOf(*body)) {
        *parked = Parked::No;
    }
    std::erase(unlisted_, body);
    std::erase(woken_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void KinematicDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As btDiscreteDynamicsWorld does it: every awake kinematic body. It is the first thing of a
    // step, so the woken are put back, and the sleepers parked, here. Each body's state is its own,
    // so the order of the walk does not matter.
    for (btRigidBody* body : woken_) {
        Parked* parked = ParkedOf(*body);
        if (parked != nullptr && *parked == Parked::TakenOut &&
            (body->getActivationState() != ISLAND_SLEEPING || !body->isKinematicObject())) {
            m_nonStaticRigidBodies.push_back(body);
            *parked = Parked::No;
        }
    }
    woken_.clear();
    // From the end, so that a body parked (swapped with the last) leaves only walked ones behind.
    for (int i = m_nonStaticRigidBodies.size() - 1; i >= 0; --i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isKinematicObject()) {
            continue;
        }
        if (body.getActivationState() == ISLAND_SLEEPING) {
            if (Parked* parked = ParkedOf(body)) {
                m_nonStaticRigidBodies.swap(i, m_nonStaticRigidBodies.size() - 1);
                m_nonStaticRigidBodies.pop_back();
                *parked = Parked::TakenOut;
            }
            continue;
        }
        SaveKinematicState(body, timeStep);
    }
    for (btRigidBody* body : unlisted_) {
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) {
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
