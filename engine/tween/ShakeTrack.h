#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Shake of the local scale: `vibrato` jolts spread evenly over the tween, then back to the
// start at the end. Each jolt has a random direction (from the engine Random, so a seed
// replays it) scaled per axis by `strength`: the first any way, each next one roughly opposite
// the last, turned away from it by up to `randomness` degrees (0 alternates exactly, 180 is
// anything). With fade-out the jolts shrink linearly towards the end. The value moves in
// straight lines between jolts.
class ShakeTrack final : public TweenTrack {
public:
    ShakeTrack(Transform& transform, Vec3 strength, int vibrato, float randomness, bool fadeOut);

    void Begin() override;
    void Apply(float eased, int cycleOffset) override;
    float Distance() const override;

    const std::vector<Vec3>& Jolts() const { return jolts_; }

private:
    Transform& transform_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vec3 start_{1.0f};
    std::vector<Vec3> jolts_;  // offsets at fractions (k + 1) / (vibrato + 1)
};

}  // namespace engine
