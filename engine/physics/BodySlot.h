#pragma once
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/WorldPose.h"

namespace engine {

class Rigidbody;

// What the physics world keeps for one registered Rigidbody. A free slot has no rigidbody.
struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::uint32_t id = 0;
    bool dirty = true;       // its shape (the set of its solid colliders) must be rebuilt
    bool kinematic = false;  // as the Bullet body was last set up
    bool reportedMass = false;
    bool asleep = false;  // asleep at the last write-back: nothing to write until it wakes
    int depth = 0;
    int orderedDepth = -1;  // its depth in the physics world's write order, -1 while not in it
    int group = 0;          // broadphase layer bits, the union over its solid colliders
    int mask = 0;           // of its object in the hierarchy, to write parents back first

    // Collider slots making up the shape; index i is compound child i.
    std::vector<int> solids;
    // One solid collider on the body's own object is used directly, its centre offset (in the
    // object's axes, scaled) between the object's pose and the body's.
    bool direct = false;
    int directSlot = -1;  // that collider's slot and id, so that a step need not look further
    std::uint32_t directId = 0;
    Vec3 offset{0.0f};
    WorldPose synced;  // the object's pose after the last placement or write-back

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
};

}  // namespace engine
