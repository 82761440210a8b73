/*
 * Copies vectors and rotations component by component, with no change of units or axes.
 */
#pragma once
// Conversions between the engine's GLM types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 ToBullet(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(Quat q) {
    // Bullet takes w last while Quat takes it first, so the identity is (0, 0, 0, 1) here and (1,
    // 0, 0, 0) in FromBullet.
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
