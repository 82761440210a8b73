#include "engine/physics/ShapeBuilder.h"

#include <btBulletCollisionCommon.h>
#include <algorithm>

namespace engine {

namespace {
// Bullet rounds convex shapes by a margin; keep it well inside thin shapes such as bills.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> ShapeBuilder::Build(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h = glm::max(shape.halfExtents, Vec3(kMinHalfExtent));
            auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
            box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, 0.0f));
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(shape.radius, 0.0f);
            // Bullet's height is the straight part between the two caps.
            const float straight = std::max(shape.height - 2.0f * radius, 0.0f);
            if (shape.axis == 0) {
                return std::make_unique<btCapsuleShapeX>(radius, straight);
            }
            if (shape.axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(radius, straight);
            }
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return std::make_unique<btSphereShape>(0.0f);
}

}  // namespace engine
