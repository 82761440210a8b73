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

bool* KinematicDynamicsWorld::TakenOut(const btRigidBody& body) {
    const int slot = body.getUserIndex();
    if (slot < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(slot) >= takenOut_.size()) {
        takenOut_.resize(static_cast<std::size_t>(slot) + 1, false);
    }
    return &takenOut_[static_cast<std::size_t>(slot)];
}

void KinematicDynamicsWorld::NoteAdded(btRigidBody& body) {
    if (bool* takenOut = TakenOut(body)) {
        *takenOut = false;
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
    if (bool* takenOut = TakenOut(*body)) {
        *takenOut = false;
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
        bool* takenOut = TakenOut(*body);
        if (takenOut != nullptr && *takenOut &&
            (body->getActivationState() != ISLAND_SLEEPING || !body->isKinematicObject())) {
            m_nonStaticRigidBodies.push_back(body);
            *takenOut = false;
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
            if (bool* takenOut = TakenOut(body)) {
                m_nonStaticRigidBodies.swap(i, m_nonStaticRigidBodies.size() - 1);
                m_nonStaticRigidBodies.pop_back();
                *takenOut = true;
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
