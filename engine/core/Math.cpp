/*
 * Converts between Euler angles and quaternions, builds look rotations, and measures or limits the
 * turn between two rotations. The two conversions share one axis order, yaw * pitch * roll, so
 * changing it in one means changing it in the other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerToQuat(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, kUp);
    const Quat pitch = glm::angleAxis(r.x, kRight);
    const Quat roll = glm::angleAxis(r.z, kForward);
    return yaw * pitch * roll;
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative angle such as -1e-6 rounds to exactly 360.0f once 360 is added; returning 0
    // keeps the range half-open.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Vec3 QuatToEuler(Quat q) {
    // Rotation matrix of yaw * pitch * roll; pitch is read from the forward axis' height.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const Vec3 forward = m[2];
    const Vec3 up = m[1];
    const Vec3 right = m[0];
    // A pitch of 30 degrees gives forward.y = -0.5, hence the minus sign. Without the clamp,
    // rounding just past 1 would make asin return NaN.
    const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(forward.y) < 0.9999f) {
        yaw = std::atan2(forward.x, forward.z);
        roll = std::atan2(right.y, up.y);
    } else {
        // Looking straight up or down: fold roll into yaw.
        yaw = std::atan2(-right.z, right.x);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (length < 1e-6f) {
        return IdentityQuat();
    }
    const Vec3 f = forward / length;
    Vec3 right = glm::cross(up, f);
    if (glm::length(right) < 1e-6f) {
        // Up is parallel to forward: any perpendicular up will do, pick a stable one.
        right = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    }
    right = glm::normalize(right);
    const Vec3 newUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, newUp, f)));
}

float AngleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, the factor is 1/3.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
