/*
 * Moves a transform along a Catmull-Rom path and reports the waypoints it passes in either
 * direction. Begin builds the path and resets lastDistance_; Apply places the object, then
 * compares the new distance with the last to find the points crossed.
 */
#include "engine/tween/PathTrack.h"

#include <algorithm>

namespace engine {

PathTrack::PathTrack(Transform& transform, std::vector<Vec3> points, PathOptions options)
    : transform_(transform), points_(std::move(points)), options_(options) {}

void PathTrack::Begin() {
    // Works on a copy, so points_ keeps its heights and a later Begin can flatten to a new one.
    std::vector<Vec3> points = points_;
    if (options_.mode == PathMode::TopDown) {
        const float height = transform_.Position().y;
        for (Vec3& p : points) {
            p.y = height;
        }
    }
    path_ = CatmullRomPath(std::move(points), options_.resolution);
    // Below any real distance, so the first Apply also reports point 0.
    lastDistance_ = -1.0f;
}

void PathTrack::Apply(float eased, int cycleOffset) {
    if (path_.PointCount() == 0) {
        return;
    }
    const float length = path_.Length();
    // Overshooting easings stop at the path's ends.
    const float distance = std::clamp(eased, 0.0f, 1.0f) * length;
    Vec3 shift(0.0f);
    if (cycleOffset != 0) {
        shift =
            static_cast<float>(cycleOffset) * (path_.PointAtDistance(length) - path_.PointAtDistance(0.0f));
    }
    transform_.SetPosition(path_.PointAtDistance(distance) + shift);

    const float from = lastDistance_;
    lastDistance_ = distance;
    // The points' distances along the path only grow: the passed ones are found by bisection
    // rather than by a look at every point each frame.
    if (distance > from) {
        // Skips a point exactly at `from` but includes one at `distance`. With points at 0, 4 and
        // 10, going from 4 to 10 reports just point 2.
        for (std::size_t i = FirstPointBeyond(from, false); i < path_.PointCount(); ++i) {
            if (path_.DistanceOfPoint(i) > distance) {
                break;
            }
            ReportWaypoint(static_cast<int>(i));
        }
    } else if (distance < from) {
        // Going back from 10 to 4 reports just point 1. Decrementing inside the test lets the
        // unsigned index reach 0 without wrapping.
        for (std::size_t i = FirstPointBeyond(from, true); i-- > 0;) {
            if (path_.DistanceOfPoint(i) < distance) {
                break;
            }
            ReportWaypoint(static_cast<int>(i));
        }
    }
}

// Returns the point count when no point qualifies.
std::size_t PathTrack::FirstPointBeyond(float distance, bool orAt) const {
    std::size_t low = 0;
    std::size_t high = path_.PointCount();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const float at = path_.DistanceOfPoint(middle);
        if (orAt ? at >= distance : at > distance) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace engine
