#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// Blends used by movements that take a fixed share of the remaining way each step.
class Interpolation {
public:
    // Normalised linear blend of two rotations, along the shorter way round.
    static engine::Quat Nlerp(engine::Quat from, engine::Quat to, float t);
    // Spherical blend of two position vectors: the direction turns by the share t of the angle
    // between them and the length moves linearly. Falls back to a straight blend when either
    // is (nearly) zero.
    static engine::Vec3 Slerp(engine::Vec3 from, engine::Vec3 to, float t);
    // One step of a critically damped spring from `current` towards `target` that takes about
    // `smoothTime` seconds to arrive; `velocity` carries the spring's speed from step to step.
    // Never overshoots the target.
    static engine::Vec3 SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity,
                                   float smoothTime, float deltaTime);
};

}  // namespace stackfort
