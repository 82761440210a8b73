/*
 * Draws the random jolts once in Begin and only interpolates between them in Apply. Begin must
 * therefore run first, and later loops replay the same jolts. Offsets are added to the stored
 * start scale, so they do not build up over frames.
 */
#include "engine/tween/ShakeTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/services/Random.h"

namespace engine {

namespace {

Vec3 RandomDirection() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Rounding could take 1 - z * z just below zero, where the square root would be NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Some axis at right angles to `direction`, at random.
Vec3 RandomPerpendicular(Vec3 direction) {
    // A draw nearly parallel to the direction gives a cross product too short to normalize, so
    // draw again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Vec3 axis = glm::cross(direction, RandomDirection());
        if (glm::length(axis) > 1e-3f) {
            return glm::normalize(axis);
        }
    }
    // The fixed axis is switched when the direction lies mostly along y, so this product cannot
    // vanish.
    return glm::normalize(glm::cross(direction, std::abs(direction.y) < 0.9f ? kUp : kRight));
}

}  // namespace

ShakeTrack::ShakeTrack(Transform& transform, Vec3 strength, int vibrato, float randomness, bool fadeOut)
    : transform_(transform),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(randomness),
      fadeOut_(fadeOut) {}

void ShakeTrack::Begin() {
    start_ = transform_.LocalScale();
    jolts_.clear();
    Vec3 direction = RandomDirection();
    for (int k = 0; k < vibrato_; ++k) {
        if (k > 0) {
            const float turn = Random::Range(-randomness_, randomness_);
            // Reverse the last direction, then tilt it by `turn` about an axis at right angles to
            // it.
            direction = glm::angleAxis(glm::radians(turn), RandomPerpendicular(direction)) * -direction;
        }
        const float fade = fadeOut_ ? static_cast<float>(vibrato_ - k) / static_cast<float>(vibrato_) : 1.0f;
        jolts_.push_back(strength_ * direction * fade);
    }
}

void ShakeTrack::Apply(float eased, int /*cycleOffset*/) {
    const float t = std::clamp(eased, 0.0f, 1.0f);
    // Key k + 1 is jolt k; keys 0 and vibrato + 1 are the start itself.
    const float keys = static_cast<float>(vibrato_ + 1);
    const float position = t * keys;
    // With vibrato 4, t = 0.5 is position 2.5, midway between jolts 1 and 2. At t = 1 the index is
    // held at 4 with fraction 1, which lands on the zero offset.
    const int index = std::min(static_cast<int>(position), vibrato_);
    const float fraction = position - static_cast<float>(index);
    auto offsetAt = [&](int key) {
        return key <= 0 || key > vibrato_ ? Vec3(0.0f) : jolts_[static_cast<std::size_t>(key - 1)];
    };
    const Vec3 offset = offsetAt(index) + (offsetAt(index + 1) - offsetAt(index)) * fraction;
    transform_.SetLocalScale(start_ + offset);
}

float ShakeTrack::Distance() const {
    return glm::length(strength_);
}

}  // namespace engine
