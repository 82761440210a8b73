/*
 * Checks new edge lengths and turns them into the world-space half extents the physics works with;
 * SetSize also marks the shape as changed.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    DescribeCollider(t);
    t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(Vec3 size) {
    for (int axis = 0; axis < 3; ++axis) {
        // Written negated so that NaN fails too.
        if (!(size[axis] >= 0.0f) || !std::isfinite(size[axis])) {
            ReportBadValue("size", size[axis], 0.0f);
            size[axis] = 0.0f;
        }
    }
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::WorldShape(Vec3 worldScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // The absolute scale keeps mirrored objects valid: edge 2 at scale -3 gives half extent 3.
    shape.halfExtents = 0.5f * size_ * glm::abs(worldScale);
    return shape;
}

}  // namespace engine
