#pragma once
#include "engine/core/Math.h"

namespace engine {

// A collider's shape in world units (its object's world scale applied), as the physics
// world builds it. Only the members of the kind are used.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere, capsule
    float height = 0.0f;     // capsule: whole length, caps included
    int axis = 1;            // capsule: 0 x, 1 y, 2 z (anything else is reported and read as y)
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
