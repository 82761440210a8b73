#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A uniform Catmull-Rom curve through points in order, measured by arc length so that it can be
// walked at constant speed. The curve passes through every point; at the two ends it leaves and
// arrives along the straight line to the neighbouring point. Each segment is split into
// `resolution` pieces whose arc lengths are integrated (Gauss-Legendre); inside a piece the
// point at a distance is found by Newton steps, so speed stays even at any resolution.
class CatmullRomPath {
public:
    CatmullRomPath() = default;
    CatmullRomPath(std::vector<Vec3> points, int resolution);

    std::size_t PointCount() const { return points_.size(); }
    float Length() const { return samples_.empty() ? 0.0f : samples_.back(); }
    // Distance along the path at which point `index` is reached.
    float DistanceOfPoint(std::size_t index) const;
    // The point at a distance along the path, clamped to its ends.
    Vec3 PointAtDistance(float distance) const;
    // Position on segment `segment` (from point `segment` to the next) at curve parameter u.
    Vec3 Evaluate(std::size_t segment, float u) const;

private:
    // The segment as a cubic a + b u + c u^2 + d u^3.
    struct Cubic {
        Vec3 a, b, c, d;
    };
    Vec3 Control(std::ptrdiff_t index) const;
    Vec3 Derivative(std::size_t segment, float u) const;
    float ArcLength(std::size_t segment, float from, float to) const;

    std::vector<Vec3> points_;
    std::vector<Cubic> cubics_;
    int resolution_ = 1;
    std::vector<float> samples_;  // distance at each piece boundary, resolution per segment, plus the end
};

}  // namespace engine
