#pragma once
#include "engine/core/Transform.h"
#include "engine/tween/Interpolator.h"
#include "engine/tween/TweenTrack.h"

namespace engine {

// Turns a transform, the shortest way, until its forward axis points at a world point. The
// end rotation is fixed when the tween starts, from the position the object has then.
class LookAtTrack final : public TweenTrack {
public:
    LookAtTrack(Transform& transform, Vec3 worldPoint, Vec3 up);

    void Begin() override;
    void Apply(float eased, int cycleOffset) override;
    float Distance() const override;

private:
    Transform& transform_;
    Vec3 point_;
    Vec3 up_;
    Interpolator<Quat>::Span span_{IdentityQuat(), kUp, 0.0f};
};

}  // namespace engine
