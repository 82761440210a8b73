/*
 * Turns a list of points into cubic segments and a running table of arc lengths, then finds
 * positions by distance. The constructor must build the cubics before the table, because ArcLength
 * integrates the Derivative of those cubics. PointAtDistance searches the table for the right
 * piece, guesses the curve parameter by proportion and refines it by integrating again.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(resolution, 1)) {
    if (points_.empty()) {
        return;
    }
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        // Signed, because the first segment asks Control for point -1.
        const auto i = static_cast<std::ptrdiff_t>(segment);
        const Vec3 p0 = Control(i - 1);
        const Vec3 p1 = Control(i);
        const Vec3 p2 = Control(i + 1);
        const Vec3 p3 = Control(i + 2);
        // Powers of u for a segment from p1 to p2: u = 0 gives p1, and at u = 1 the four
        // coefficients add up to p2. The slope at p1 is half of p2 - p0, which the segment before
        // also has at its end, so the two join smoothly.
        cubics_.push_back(Cubic{p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                                0.5f * (3.0f * p1 - p0 - 3.0f * p2 + p3)});
    }
    // A single point has no segments, so the table stays {0} and the length is 0.
    samples_.push_back(0.0f);
    const float piece = 1.0f / static_cast<float>(resolution_);
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        for (int step = 0; step < resolution_; ++step) {
            const float from = static_cast<float>(step) * piece;
            // Running total, so the entry for a piece boundary is segment * resolution_ + step.
            // Three points at resolution 10 give 21 entries, with the middle point at entry 10.
            samples_.push_back(samples_.back() + ArcLength(segment, from, from + piece));
        }
    }
}

// Supplies the neighbours missing at both ends. With points at x = 0 and x = 4, index -1 gives -4,
// so the starting slope is 0.5 * (4 - -4) = 4, straight towards the second point.
Vec3 CatmullRomPath::Control(std::ptrdiff_t index) const {
    const auto last = static_cast<std::ptrdiff_t>(points_.size()) - 1;
    if (index < 0) {
        // Mirror the second point through the first, so the curve starts straight at it.
        return points_.size() > 1 ? 2.0f * points_[0] - points_[1] : points_[0];
    }
    if (index > last) {
        return last > 0 ? 2.0f * points_[static_cast<std::size_t>(last)] -
                              points_[static_cast<std::size_t>(last - 1)]
                        : points_[static_cast<std::size_t>(last)];
    }
    return points_[static_cast<std::size_t>(index)];
}

Vec3 CatmullRomPath::Evaluate(std::size_t segment, float u) const {
    if (segment >= cubics_.size()) {
        return points_.empty() ? Vec3(0.0f) : points_.back();
    }
    const Cubic& k = cubics_[segment];
    return k.a + u * (k.b + u * (k.c + u * k.d));
}

// Change of position per unit of u, not per unit of distance. Unlike Evaluate it does not check
// `segment`, so callers must pass an existing one.
Vec3 CatmullRomPath::Derivative(std::size_t segment, float u) const {
    const Cubic& k = cubics_[segment];
    return k.b + u * (2.0f * k.c + u * 3.0f * k.d);
}

float CatmullRomPath::ArcLength(std::size_t segment, float from, float to) const {
    // Five-point Gauss-Legendre: exact for the cubic's speed well beyond what a walk can see.
    static constexpr std::array<float, 5> kNodes{-0.9061798459f, -0.5384693101f, 0.0f, 0.5384693101f,
                                                 0.9061798459f};
    static constexpr std::array<float, 5> kWeights{0.2369268851f, 0.4786286705f, 0.5688888889f, 0.4786286705f,
                                                   0.2369268851f};
    // The nodes lie in -1..1; half and middle map them onto from..to. For 0.2 to 0.3 they are 0.05
    // and 0.25.
    const float half = 0.5f * (to - from);
    const float middle = 0.5f * (to + from);
    float sum = 0.0f;
    for (std::size_t k = 0; k < kNodes.size(); ++k) {
        sum += kWeights[k] * glm::length(Derivative(segment, middle + half * kNodes[k]));
    }
    return sum * half;
}

float CatmullRomPath::DistanceOfPoint(std::size_t index) const {
    if (samples_.empty()) {
        return 0.0f;
    }
    // An index past the last point reads the full length.
    const std::size_t sample = std::min(index * static_cast<std::size_t>(resolution_), samples_.size() - 1);
    return samples_[sample];
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (points_.empty()) {
        return Vec3(0.0f);
    }
    // Written as a negation so that a NaN distance also ends at the first point.
    if (points_.size() == 1 || !(distance > 0.0f)) {
        return points_.front();
    }
    if (distance >= Length()) {
        return points_.back();
    }
    // The piece [j, j + 1] holding the distance, then the curve parameter inside it.
    const auto above = std::upper_bound(samples_.begin(), samples_.end(), distance);
    // Here 0 < distance < Length(), so samples_[j] <= distance < samples_[j + 1] and both entries
    // exist. At resolution 10, j = 13 is segment 1 starting at u = 0.3.
    const auto j = static_cast<std::size_t>(above - samples_.begin()) - 1;
    const auto perSegment = static_cast<std::size_t>(resolution_);
    const std::size_t segment = j / perSegment;
    const float piece = 1.0f / static_cast<float>(resolution_);
    const float from = static_cast<float>(j % perSegment) * piece;
    const float wanted = distance - samples_[j];
    const float pieceLength = samples_[j + 1] - samples_[j];
    float u = from + (pieceLength > 0.0f ? piece * wanted / pieceLength : 0.0f);
    const float tolerance = 1e-5f * std::max(pieceLength, 1e-3f);
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float error = ArcLength(segment, from, u) - wanted;
        const float speed = glm::length(Derivative(segment, u));
        // A speed near zero would make the Newton step below blow up, so the current guess is
        // kept.
        if (std::abs(error) <= tolerance || speed < 1e-6f) {
            break;
        }
        // Clamped because a step past the piece could leave the segment on which the error is
        // measured.
        u = std::clamp(u - error / speed, from, from + piece);
    }
    return Evaluate(segment, u);
}

}  // namespace engine
