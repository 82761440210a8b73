/*
 * Builds random vectors by drawing one number per component from the engine's random source, so a
 * call takes two or three draws from it and shifts what later users of that source get.
 */
#include "game/util/CustomExtensionMethods.h"

#include "engine/services/Random.h"

namespace stackfort {

engine::Vec3 CustomExtensionMethods::GetRandomVector3(float xBound, float yBound, float zBound) {
    // Separate statements keep the draws in x, y, z order.
    const float x = engine::Random::Range(-xBound, xBound);
    const float y = engine::Random::Range(-yBound, yBound);
    const float z = engine::Random::Range(-zBound, zBound);
    return {x, y, z};
}

engine::Vec2 CustomExtensionMethods::GetRandomVector2(float xBound, float yBound) {
    const float x = engine::Random::Range(-xBound, xBound);
    const float y = engine::Random::Range(-yBound, yBound);
    return {x, y};
}

}  // namespace stackfort
