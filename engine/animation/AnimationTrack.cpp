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

Quat AnimationTrack::Sample(const std::vector<AnimationKey<Quat>>& keys, float time) {
    const Quat* from = nullptr;
    const Quat* to = nullptr;
    float blend = 0.0f;
    Bracket(keys, time, from, to, blend);
    return glm::normalize(glm::slerp(*from, *to, blend));
}

}  // namespace engine
