/*
 * Projects points onto axes and lines and clamps vectors component by component. Both projections
 * normalise the direction through Normalized unless the caller says it has unit length, and the
 * math is pure, without shared state.
 */
#include "game/util/VectorExtensionMethods.h"

#include <algorithm>

namespace stackfort {

engine::Vec3 VectorExtensionMethods::Normalized(engine::Vec3 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : engine::Vec3(0.0f);
}

engine::Vec3 VectorExtensionMethods::NearestPointOnAxis(engine::Vec3 axisDirection, engine::Vec3 point,
                                                        bool isNormalized) {
    const engine::Vec3 d = isNormalized ? axisDirection : Normalized(axisDirection);
    // For the axis (1, 0, 0) and the point (3, 4, 0) the dot product is 3, giving (3, 0, 0). A
    // zero axis that went through Normalized gives the origin.
    return d * glm::dot(point, d);
}

engine::Vec3 VectorExtensionMethods::NearestPointOnLine(engine::Vec3 lineDirection, engine::Vec3 point,
                                                        engine::Vec3 pointOnLine, bool isNormalized) {
    const engine::Vec3 d = isNormalized ? lineDirection : Normalized(lineDirection);
    // Measured from pointOnLine, so a zero direction gives that point back.
    return pointOnLine + d * glm::dot(point - pointOnLine, d);
}

engine::Vec3 VectorExtensionMethods::ClampVector(engine::Vec3 v, float min, float max) {
    // std::clamp requires min not to be greater than max.
    return {std::clamp(v.x, min, max), std::clamp(v.y, min, max), std::clamp(v.z, min, max)};
}

engine::Vec2 VectorExtensionMethods::ClampVector(engine::Vec2 v, float min, float max) {
    return {std::clamp(v.x, min, max), std::clamp(v.y, min, max)};
}

}  // namespace stackfort
