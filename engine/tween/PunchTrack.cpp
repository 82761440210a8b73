/*
 * Adds a decaying sine wave to the local scale read in Begin, so Begin must run before Apply; each
 * value is worked out from that start, not from the previous frame.
 */
#include "engine/tween/PunchTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

PunchTrack::PunchTrack(Transform& transform, Vec3 punch, int vibrato, float elasticity)
    : transform_(transform), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}

void PunchTrack::Begin() {
    start_ = transform_.LocalScale();
}

Vec3 PunchTrack::Offset(Vec3 punch, int vibrato, float elasticity, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
    if (wave < 0.0f) {
        wave *= elasticity;
    }
    // With vibrato 1, t = 0.25 gives 0.75 of punch; t = 0.75 with elasticity 0.5 gives -0.125 of
    // it.
    return punch * (wave * (1.0f - t));
}

void PunchTrack::Apply(float eased, int /*cycleOffset*/) {
    transform_.SetLocalScale(start_ + Offset(punch_, vibrato_, elasticity_, eased));
}

float PunchTrack::Distance() const {
    return glm::length(punch_);
}

}  // namespace engine
