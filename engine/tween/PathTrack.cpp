#include "engine/tween/PathTrack.h"

#include <algorithm>

namespace engine {

PathTrack::PathTrack(Transform& transform, std::vector<Vec3> points, PathOptions options)
    : transform_(transform), points_(std::move(points)), options_(options) {}

void PathTrack::Begin() {
    std::vector<Vec3> points = points_;
    if (options_.mode == PathMode::TopDown) {
        const float height = transform_.Position().y;
        for (Vec3& p : points) {
            p.y = height;
        }
    }
    path_ = CatmullRomPath(std::move(points), options_.resolution);
    lastDistance_ = -1.0f;
}

void PathTrack::Apply(float eased, int cycleOffset) {
    if (path_.PointCount() == 0) {
        return;
    }
    const float length = path_.Length();
    const float distance = std::clamp(eased, 0.0f, 1.0f) * length;
    Vec3 shift(0.0f);
    if (cycleOffset != 0) {
        shift =
            static_cast<float>(cycleOffset) * (path_.PointAtDistance(length) - path_.PointAtDistance(0.0f));
    }
    transform_.SetPosition(path_.PointAtDistance(distance) + shift);

    const float from = lastDistance_;
    lastDistance_ = distance;
    const int count = static_cast<int>(path_.PointCount());
    if (distance > from) {
        for (int i = 0; i < count; ++i) {
            const float at = path_.DistanceOfPoint(static_cast<std::size_t>(i));
            if (at > from && at <= distance) {
                ReportWaypoint(i);
            }
        }
    } else if (distance < from) {
        for (int i = count - 1; i >= 0; --i) {
            const float at = path_.DistanceOfPoint(static_cast<std::size_t>(i));
            if (at >= distance && at < from) {
                ReportWaypoint(i);
            }
        }
    }
}

}  // namespace engine
