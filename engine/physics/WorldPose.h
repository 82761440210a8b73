#pragma once
#include <cstddef>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// An object's world position, rotation and scale, as its Transform keeps them.
// `chain` fingerprints the parent chain, so a changed parent shows without a search.
struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
    Vec3 scale{1.0f};
    std::size_t chain = 0;

    static WorldPose Of(const Transform& transform);
    bool SamePlacement(const WorldPose& other) const {
        return position == other.position && rotation == other.rotation;
    }
};

}  // namespace engine
