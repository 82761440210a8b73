/*
 * Adds up, segment by segment, how much of a polyline runs inside a circle on the ground, ignoring
 * height. A path of fewer than two points gives 0.
 */
#include "app/autopilot/PathCoverage.h"

#include <algorithm>
#include <cmath>

namespace stackfort {

float PathCoverage::LengthInside(const std::vector<engine::Vec3>& path, engine::Vec3 centre, float radius) {
    float inside = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // The segment a + t (b - a), t in [0, 1], against the circle: solve |a + t d - c|^2 = r^2.
        const float ax = path[i - 1].x - centre.x;
        const float az = path[i - 1].z - centre.z;
        const float dx = path[i].x - path[i - 1].x;
        const float dz = path[i].z - path[i - 1].z;
        const float a = dx * dx + dz * dz;
        // Two equal points in a row add no length, and `a` is a divisor below.
        if (a <= 0.0f) {
            continue;
        }
        const float b = 2.0f * (ax * dx + az * dz);
        const float c = ax * ax + az * az - radius * radius;
        const float disc = b * b - 4.0f * a * c;
        // The line misses the circle or only touches it, so no length is inside.
        if (disc <= 0.0f) {
            continue;
        }
        const float root = std::sqrt(disc);
        // The roots are shares of the segment, cut to its ends; a circle wholly before or after it
        // clamps both to the same end and adds 0. For a segment from x = 0 to 10 and a radius of 3
        // about x = 9, the roots 0.6 and 1.2 become 0.6 and 1, which gives 4.
        const float enter = std::clamp((-b - root) / (2.0f * a), 0.0f, 1.0f);
        const float leave = std::clamp((-b + root) / (2.0f * a), 0.0f, 1.0f);
        inside += (leave - enter) * std::sqrt(a);
    }
    return inside;
}

}  // namespace stackfort
