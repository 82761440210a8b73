#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// Component edits, projections and clamps of 2- and 3-vectors.
class VectorExtensionMethods {
public:
    static engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }

    static engine::Vec3 WithX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vec3 WithY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vec3 WithZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vec2 WithX(engine::Vec2 v, float x) { return {x, v.y}; }
    static engine::Vec2 WithY(engine::Vec2 v, float y) { return {v.x, y}; }
    // A 2-vector given a height becomes a 3-vector.
    static engine::Vec3 WithZ(engine::Vec2 v, float z) { return {v.x, v.y, z}; }

    // The projection of `point` onto the line through the origin along `axisDirection`, which
    // is normalised first unless `isNormalized` says it already is (an unnormalised axis passed
    // as normalised scales the result by its squared length).
    static engine::Vec3 NearestPointOnAxis(engine::Vec3 axisDirection, engine::Vec3 point, bool isNormalized);
    // The projection of `point` onto the line through `pointOnLine` along `lineDirection`.
    static engine::Vec3 NearestPointOnLine(engine::Vec3 lineDirection, engine::Vec3 point,
                                           engine::Vec3 pointOnLine, bool isNormalized);

    static engine::Vec3 ClampVector(engine::Vec3 v, float min, float max);
    static engine::Vec2 ClampVector(engine::Vec2 v, float min, float max);

private:
    // A zero direction stays zero instead of turning into NaN.
    static engine::Vec3 Normalized(engine::Vec3 v);
};

}  // namespace stackfort
