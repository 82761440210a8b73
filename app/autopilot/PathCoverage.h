#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace stackfort {

// How much of an enemy path a tower's trigger reaches, on the ground (x and z): the length of
// the path's stretch that runs inside the circle. A tower that reaches a path only at a corner
// sees its enemies for a moment; one over the whole stretch shoots at them all the way.
class PathCoverage {
public:
    // Length of the polyline `path` inside the circle of `radius` about `centre`.
    static float LengthInside(const std::vector<engine::Vec3>& path, engine::Vec3 centre, float radius);
    // Whether a tower reaches the path over at least this length: enough for a shot or two.
    static constexpr float kCovering = 2.0f;
};

}  // namespace stackfort
