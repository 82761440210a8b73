#include "game/util/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace stackfort {

engine::Quat Interpolation::Nlerp(engine::Quat from, engine::Quat to, float t) {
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
    engine::Vec3 across = toDirection - fromDirection * cosine;
    const float acrossLength = glm::length(across);
    if (acrossLength < kTiny) {
        if (cosine > 0.0f) {
            return fromDirection * (fromLength + (toLength - fromLength) * t);
        }
        // Opposite directions: any perpendicular turns the same angle.
        across = std::abs(fromDirection.x) < 0.9f ? glm::cross(fromDirection, engine::kRight)
                                                  : glm::cross(fromDirection, engine::kUp);
    }
    across = glm::normalize(across);
    const float angle = std::acos(cosine) * t;
    const engine::Vec3 direction = fromDirection * std::cos(angle) + across * std::sin(angle);
    return direction * (fromLength + (toLength - fromLength) * t);
}

}  // namespace stackfort
