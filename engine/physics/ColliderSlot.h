#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <cstdint>
#include <memory>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/WorldPose.h"

namespace engine {

class Collider;
class Transform;

// What the physics world keeps for one registered collider, and what its Bullet side was built
// from (so a change shows at the next step). A free slot has no collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, kept by the world so that a step reads it directly
    std::uint32_t id = 0;            // never reused: a collider switched on again is a new one
    int body = -1;                   // attached body slot, -1 for none
    std::uint32_t bodyId = 0;
    int shapeOwner = -1;  // body slot whose Bullet shape holds this collider's shape
    bool dirty = true;
    bool reportedShape = false;
    bool moving = false;  // a static solid moved by its transform at the last step

    std::uint32_t shapeVersion = 0;  // the collider's ShapeVersion() when shape, trigger and centre were read
    ColliderShape shape;
    bool trigger = false;
    int layer = 0;
    Vec3 center{0.0f};
    std::size_t chain = 0;
    WorldPose pose;               // placement of the standalone object
    std::uint64_t poseStamp = 0;  // Transform::LatestStamp() when `pose` was read
    Vec3 relativePosition{0.0f};  // pose in its body, for colliders on child objects
    Quat relativeRotation = IdentityQuat();

    std::unique_ptr<btCollisionShape> bulletShape;
    // Triggers, and solid colliders without a body, are objects of their own.
    std::unique_ptr<btCollisionObject> object;
};

}  // namespace engine
