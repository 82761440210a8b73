#pragma once
#include <vector>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

// An authored curve: keys with a time, a value and the slopes on either side, joined by cubic
// Hermite segments. Before the first key it holds the first value, after the last the last
// value. An infinite tangent makes its segment a step (it holds the left key's value). An
// empty curve reads 0 everywhere. As a tween's easing it maps the elapsed fraction (0..1) to
// progress, so its keys should span times 0 to 1.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        bool operator==(const Key&) const = default;
    };

    AnimationCurve() = default;
    // Keys are kept sorted by time (stable, so keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (startTime, startValue) to (endTime, endValue).
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float Evaluate(float time) const;
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Key> keys_;
};

// {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}: time and value are
// required, tangents default to 0 (or "Infinity" / "-Infinity" for a step); keys must be in
// time order.
template <>
struct FieldCodec<AnimationCurve> {
    static Json Save(const AnimationCurve& curve);
    static void Load(AnimationCurve& curve, const Json& j, FieldLoadContext&);
};

}  // namespace engine
