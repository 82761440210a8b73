/*
 * Gives the physics a sphere whose stored radius is kept unscaled and multiplied by the object's
 * scale on request.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    DescribeCollider(t);
    t.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        ReportBadValue("radius", radius, 0.0f);
        radius = 0.0f;
    }
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::WorldShape(Vec3 worldScale) const {
    const Vec3 s = glm::abs(worldScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // Absolute values let mirrored objects keep a positive radius: 0.5 at scale (1, -3, 2) gives
    // 1.5.
    shape.radius = radius_ * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace engine
