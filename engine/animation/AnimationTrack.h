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

    // What a slerp between two neighbouring rotation keys works out from the keys alone, kept
    // so that a sample between them costs two sines instead of an arc cosine and three.
    struct RotationSpan {
        Quat to = IdentityQuat();  // the later key, turned to the short way round
        float angle = 0.0f;
        float sinAngle = 0.0f;
        bool linear = false;  // keys so close that slerp blends them linearly
    };
    // One for each pair of neighbouring rotation keys once Prepare has run.
    std::vector<RotationSpan> rotationSpans;

    // Works out rotationSpans; call again after the rotation keys change.
    void Prepare();
    // The rotation at `time`, the same bit for bit as Sample(rotation, time).
    Quat SampleRotation(float time) const;

    // Keys must be in time order and the channel non-empty.
    static Vec3 Sample(const std::vector<AnimationKey<Vec3>>& keys, float time);
    static Quat Sample(const std::vector<AnimationKey<Quat>>& keys, float time);
};

}  // namespace engine
