#pragma once
#include "engine/core/Math.h"

namespace stackfort {

// Random vectors from the engine's random source.
class CustomExtensionMethods {
public:
    // Each component uniform in -bound ... bound (both included), drawn in the order x, y, z;
    // a negative bound gives the same range.
    static engine::Vec3 GetRandomVector3(float xBound, float yBound, float zBound);
    // The same for x then y.
    static engine::Vec2 GetRandomVector2(float xBound, float yBound);
};

}  // namespace stackfort
