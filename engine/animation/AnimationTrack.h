#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class V>
struct AnimationKey {
    float time = 0.0f;
    V value{};
};

// The keyed local pose of one object of an animated tree. A channel without keys leaves that
// part of the pose alone; between keys values are interpolated linearly (rotations by slerp),
// before the first and after the last key the end value is held.
struct AnimationTrack {
    // Child path relative to the animated object ("Arm/Hand"); empty for the object itself.
    std::string path;
    std::vector<AnimationKey<Vec3>> position;
    std::vector<AnimationKey<Quat>> rotation;
    std::vector<AnimationKey<Vec3>> scale;

    // Keys must be in time order and the channel non-empty.
    static Vec3 Sample(const std::vector<AnimationKey<Vec3>>& keys, float time);
    static Quat Sample(const std::vector<AnimationKey<Quat>>& keys, float time);
};

}  // namespace engine
