/*
 * Checks a capsule's radius and height as they are set and scales them to world units on request.
 * Each setter marks the shape as changed, even when the value had to be replaced by 0.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    // The axis names are set before the direction field that uses the enum is described.
    EnumNames<CapsuleAxis>::Set({{"X", CapsuleAxis::X}, {"Y", CapsuleAxis::Y}, {"Z", CapsuleAxis::Z}});
    DescribeCollider(t);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    // NaN fails this test as well as negative values.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        ReportBadValue("radius", radius, 0.0f);
        radius = 0.0f;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f) || !std::isfinite(height)) {
        ReportBadValue("height", height, 0.0f);
        height = 0.0f;
    }
    height_ = height;
    ShapeChanged();
}

ColliderShape CapsuleCollider::WorldShape(Vec3 worldScale) const {
    const Vec3 s = glm::abs(worldScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // An authored axis outside 0-2 is passed on as it is; the physics reports it and uses Y.
    const int axis = static_cast<int>(direction_);
    shape.axis = axis;
    const int used = axis >= 0 && axis <= 2 ? axis : 1;
    // The modulo picks the two other axes: for Y (1) they are 2 and 0. With scale (2, 3, -4),
    // radius 0.5 becomes 2 and height 2 becomes 6.
    const float across = std::max(s[(used + 1) % 3], s[(used + 2) % 3]);
    shape.radius = radius_ * across;
    shape.height = height_ * s[used];
    return shape;
}

}  // namespace engine
