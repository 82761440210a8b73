/*
 * Turns lists of timed keys into a value at a given time. Bracket picks the two neighbouring keys
 * and a blend factor, which the static Sample overloads feed to a linear mix or a slerp. Prepare
 * does the part of each slerp that depends on the keys alone, and SampleRotation builds on it for
 * times strictly between the first and last key, going back to Sample otherwise.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

namespace engine {

namespace {
// The two keys around `time` and the blend factor between them.
template <class V>
void Bracket(const std::vector<AnimationKey<V>>& keys, float time, const V*& from, const V*& to,
             float& blend) {
    if (time <= keys.front().time) {
        from = to = &keys.front().value;
        blend = 0.0f;
        return;
    }
    // With times at or beyond either end dealt with, upper_bound below lands after the first key
    // and before end(), so both next - 1 and next can be read.
    if (time >= keys.back().time) {
        from = to = &keys.back().value;
        blend = 0.0f;
        return;
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey<V>& key) { return t < key.time; });
    const auto previous = next - 1;
    from = &previous->value;
    to = &next->value;
    const float span = next->time - previous->time;
    // Keys at 1.0 and 3.0 sampled at 1.5 give 0.5 / 2.0 = 0.25.
    blend = span > 0.0f ? (time - previous->time) / span : 1.0f;
}
}  // namespace

Vec3 AnimationTrack::Sample(const std::vector<AnimationKey<Vec3>>& keys, float time) {
    const Vec3* from = nullptr;
    const Vec3* to = nullptr;
    float blend = 0.0f;
    Bracket(keys, time, from, to, blend);
    return glm::mix(*from, *to, blend);
}

void AnimationTrack::Prepare() {
    rotationSpans.clear();
    for (std::size_t i = 0; i + 1 < rotation.size(); ++i) {
        // As glm::slerp does it, step for step, so that the kept values are its own.
        const Quat& x = rotation[i].value;
        RotationSpan span;
        span.to = rotation[i + 1].value;
        float cosTheta = glm::dot(x, span.to);
        // A quaternion and its negative are the same rotation, so flipping the later key here
        // picks the shorter arc, and the cosine changes sign with it.
        if (cosTheta < 0.0f) {
            span.to = -span.to;
            cosTheta = -cosTheta;
        }
        // Near a cosine of 1 the sine that SampleRotation divides by approaches zero, so such
        // spans are marked for a linear blend and keep their zero angle.
        span.linear = cosTheta > 1.0f - glm::epsilon<float>();
        if (!span.linear) {
            span.angle = glm::acos(cosTheta);
            span.sinAngle = glm::sin(span.angle);
        }
        rotationSpans.push_back(span);
    }
}

Quat AnimationTrack::SampleRotation(float time) const {
    // The size test catches a missing Prepare or a changed number of keys. It compares counts
    // only, so a key edited in place still needs a new Prepare.
    if (rotation.empty() || rotationSpans.size() + 1 != rotation.size() || time <= rotation.front().time ||
        time >= rotation.back().time) {
        return Sample(rotation, time);
    }
    const auto next = std::upper_bound(rotation.begin(), rotation.end(), time,
                                       [](float t, const AnimationKey<Quat>& key) { return t < key.time; });
    const auto previous = next - 1;
    const float length = next->time - previous->time;
    const float a = length > 0.0f ? (time - previous->time) / length : 1.0f;
    const Quat& x = previous->value;
    // Span i joins keys i and i + 1, so the index of the earlier key selects it.
    const RotationSpan& span = rotationSpans[static_cast<std::size_t>(previous - rotation.begin())];
    const Quat& z = span.to;
    if (span.linear) {
        return glm::normalize(
            Quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a), glm::mix(x.z, z.z, a)));
    }
    return glm::normalize((glm::sin((1.0f - a) * span.angle) * x + glm::sin(a * span.angle) * z) /
                          span.sinAngle);
}

Quat AnimationTrack::Sample(const std::vector<AnimationKey<Quat>>& keys, float time) {
    const Quat* from = nullptr;
    const Quat* to = nullptr;
    float blend = 0.0f;
    Bracket(keys, time, from, to, blend);
    return glm::normalize(glm::slerp(*from, *to, blend));
}

}  // namespace engine
