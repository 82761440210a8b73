#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/PathOptions.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Walks a transform's world position along a Catmull-Rom curve through `points`, at constant
// speed: eased progress is the fraction of the curve's length covered. The walk begins at the
// first point (the object is put there when the tween starts; pass its own position first to
// start from where it stands). Waypoint i is points[i]; it is reported when the walk reaches or
// passes it, in the order passed (the first point as soon as the walk starts, again at each
// restarting loop; backwards on a yoyo's return leg). An incremental loop shifts the whole path
// by (last point - first point) each time.
class PathTrack final : public TweenTrack {
public:
    PathTrack(Transform& transform, std::vector<Vec3> points, PathOptions options);

    void Begin() override;
    void Apply(float eased, int cycleOffset) override;
    float Distance() const override { return path_.Length(); }
    void BeginCycle() override { lastDistance_ = -1.0f; }

    const CatmullRomPath& Path() const { return path_; }

private:
    // The index of the first point whose distance along the path is beyond `distance` (or at
    // it, with orAt); the point count when there is none.
    std::size_t FirstPointBeyond(float distance, bool orAt) const;

    Transform& transform_;
    std::vector<Vec3> points_;
    PathOptions options_;
    CatmullRomPath path_;
    float lastDistance_ = -1.0f;  // below 0: nothing passed yet in this loop
};

}  // namespace engine
