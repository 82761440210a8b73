#pragma once
#include <memory>

#include "engine/physics/ColliderShape.h"

class btCollisionShape;

namespace engine {

// Bullet shapes from collider shapes in world units.
class ShapeBuilder {
public:
    static std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape);
};

}  // namespace engine
