/*
 * Works out the whole turn once in Begin and replays it in Apply, so Begin has to run before Apply
 * and Distance.
 */
#include "engine/tween/LookAtTrack.h"

namespace engine {

LookAtTrack::LookAtTrack(Transform& transform, Vec3 worldPoint, Vec3 up)
    : transform_(transform), point_(worldPoint), up_(up) {}

void LookAtTrack::Begin() {
    const Quat start = transform_.Rotation();
    const Vec3 direction = point_ - transform_.Position();
    // Looking at its own position keeps the rotation, as Transform::LookAt does.
    span_ = Interpolator<Quat>::Between(
        start, glm::length(direction) < 1e-6f ? start : LookRotation(direction, up_));
}

void LookAtTrack::Apply(float eased, int cycleOffset) {
    // Whole cycles add to the progress: cycleOffset 1 with eased 0.5 gives 1.5, half a turn's
    // change past the target.
    transform_.SetRotation(Interpolator<Quat>::At(span_, static_cast<float>(cycleOffset) + eased));
}

float LookAtTrack::Distance() const {
    return Interpolator<Quat>::Distance(span_);
}

}  // namespace engine
