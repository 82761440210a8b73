#pragma once
// Vector and rotation types of the engine, and the conventions that go with them:
// +Y is up, +Z is forward, +X is right; angles are in degrees wherever a name says "Euler".
// Euler angles apply roll (Z), then pitch (X), then yaw (Y), the usual order for a character
// camera: rotation = yaw * pitch * roll.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quat EulerToQuat(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), that EulerToQuat maps back to the same rotation.
Vec3 QuatToEuler(Quat rotation);
// Rotation whose forward (+Z) axis points along `forward` and whose up axis is as close to `up`
// as possible. A zero forward gives the identity; a forward parallel to `up` picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Rotation from `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Angle in degrees between two rotations.
float AngleBetween(Quat a, Quat b);

}  // namespace engine
