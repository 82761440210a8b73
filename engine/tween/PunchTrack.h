#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Punch of the local scale: the scale swings towards start + punch and back, `vibrato` times
// over the whole tween, with an amplitude that falls linearly to zero, so it ends exactly at
// its start. Elasticity (0..1) scales the swings past the start to the other side: 0 never
// goes below the start, 1 swings as far the other way.
class PunchTrack final : public TweenTrack {
public:
    PunchTrack(Transform& transform, Vec3 punch, int vibrato, float elasticity);

    void Begin() override;
    void Apply(float eased, int cycleOffset) override;
    float Distance() const override;

    // The offset from the start at elapsed fraction t.
    static Vec3 Offset(Vec3 punch, int vibrato, float elasticity, float t);

private:
    Transform& transform_;
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    Vec3 start_{1.0f};
};

}  // namespace engine
