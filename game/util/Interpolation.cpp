/*
 * Computes single blend steps for rotations and positions. The methods are independent and hold no
 * state; the spring in SmoothDamp keeps its speed in the caller's velocity, which has to be passed
 * back unchanged at the next step. The share t is not clamped, so values outside 0 to 1
 * extrapolate.
 */
#include "game/util/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace stackfort {

engine::Quat Interpolation::Nlerp(engine::Quat from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the other
    // sign lies nearer, so flipping gives the shorter arc.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(from * (1.0f - t) + to * t);
}

engine::Vec3 Interpolation::Slerp(engine::Vec3 from, engine::Vec3 to, float t) {
    constexpr float kTiny = 1e-6f;
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kTiny || toLength < kTiny) {
        return from + (to - from) * t;
    }
    const engine::Vec3 fromDirection = from / fromLength;
    const engine::Vec3 toDirection = to / toLength;
    const float cosine = std::clamp(glm::dot(fromDirection, toDirection), -1.0f, 1.0f);
    // Taking away the part along fromDirection leaves a perpendicular, so cosine and sine below
    // turn within the plane of both vectors.
    engine::Vec3 across = toDirection - fromDirection * cosine;
    const float acrossLength = glm::length(across);
    if (acrossLength < kTiny) {
        // With equal directions only the length is left to blend. For opposite ones the helper
        // axis depends on x, since a cross product with a nearly parallel axis would shrink
        // towards zero.
        if (cosine > 0.0f) {
            return fromDirection * (fromLength + (toLength - fromLength) * t);
        }
        // Opposite directions: any perpendicular turns the same angle.
        across = std::abs(fromDirection.x) < 0.9f ? glm::cross(fromDirection, engine::kRight)
                                                  : glm::cross(fromDirection, engine::kUp);
    }
    across = glm::normalize(across);
    // From (2, 0, 0) to (0, 4, 0) with t 0.5 the angle is 45 degrees and the length 3, giving
    // about (2.12, 2.12, 0).
    const float angle = std::acos(cosine) * t;
    const engine::Vec3 direction = fromDirection * std::cos(angle) + across * std::sin(angle);
    return direction * (fromLength + (toLength - fromLength) * t);
}

engine::Vec3 Interpolation::SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                                       float smoothTime, float deltaTime) {
    // Written as a negation so that a NaN step is turned away too; velocity stays as it was.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // The lower limit keeps omega finite for a zero or negative time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for large steps.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = current - target;
    const engine::Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    engine::Vec3 output = target + (change + temp) * decay;
    // Positive once the output lies beyond the target: from 0 towards 10, an output of 10.2 gives
    // 10 * 0.2. The step then lands on the target and the spring rests.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = engine::Vec3(0.0f);
    }
    return output;
}

}  // namespace stackfort
