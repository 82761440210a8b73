/*
 * Evaluates keyed curves and converts them to and from JSON. The constructor sorts the keys, and
 * Evaluate relies on that order for its end tests and its binary search. Loading reads the array
 * key by key, and each level puts its own place in front of an error, so a message starts like
 * "keys[2]: inTangent: ".
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float span = endTime - startTime;
    // Two keys at one time would divide by zero; slope 0 is stored instead, and Evaluate jumps
    // from the first value to the last at that time.
    const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key after `time`; the segment is [next - 1, next].
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    // The end tests above leave front.time < time < back.time, so `next` is neither the first key
    // nor the end, and a.time <= time < b.time keeps span positive even where keys share a time.
    // With keys at 0, 1, 1 and 2, time 1 picks the second key at 1 as `a`, so the curve jumps
    // there.
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    // Must come before the blend: at s = 0 the tangent's weight is 0, and 0 times infinity is NaN.
    // An infinite tangent on either side of the segment is enough, whatever its sign.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for the two values and two tangents. Tangents are slopes per unit of time
    // while s runs 0 to 1, hence the factor span below. From (0, 0) with outTangent 2 to (1, 1)
    // with inTangent 0, s = 0.5 gives 0.125 * 2 + 0.5 * 1 = 0.75.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

float ReadTangent(const Json& j) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    // A string other than the two spellings above also ends here, with the same error as a wrong
    // type.
    if (!j.is_number()) {
        detail::Expected("a number, \"Infinity\" or \"-Infinity\"", j);
    }
    return j.get<float>();
}

AnimationCurve::Key ReadKey(const Json& j) {
    if (!j.is_object()) {
        detail::Expected("a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", j);
    }
    AnimationCurve::Key key;
    bool hasTime = false;
    bool hasValue = false;
    for (const auto& [name, value] : j.items()) {
        try {
            if (name == "time") {
                key.time = detail::ReadFloat(value);
                hasTime = true;
            } else if (name == "value") {
                key.value = detail::ReadFloat(value);
                hasValue = true;
            } else if (name == "inTangent") {
                key.inTangent = ReadTangent(value);
            } else if (name == "outTangent") {
                key.outTangent = ReadTangent(value);
            } else {
                // Thrown inside the try, so the handler below puts the unknown member's name in
                // front of this text.
                throw FieldError("unknown member (expected time, value, inTangent, outTangent)");
            }
        } catch (const FieldError& e) {
            throw FieldError(name + ": " + e.what());
        }
    }
    if (!hasTime || !hasValue) {
        // If both are missing, "time" is the one named.
        throw FieldError(std::string("missing \"") + (hasTime ? "value" : "time") + "\"");
    }
    return key;
}

}  // namespace

Json FieldCodec<AnimationCurve>::Save(const AnimationCurve& curve) {
    Json keys = Json::array();
    for (const auto& key : curve.Keys()) {
        keys.push_back({{"time", detail::WriteFloat(key.time)},
                        {"value", detail::WriteFloat(key.value)},
                        {"inTangent", detail::WriteFloat(key.inTangent)},
                        {"outTangent", detail::WriteFloat(key.outTangent)}});
    }
    return Json{{"keys", keys}};
}

void FieldCodec<AnimationCurve>::Load(AnimationCurve& curve, const Json& j, FieldLoadContext&) {
    if (!j.is_object() || !j.contains("keys")) {
        detail::Expected("a curve {\"keys\": [...]}", j);
    }
    for (const auto& [name, value] : j.items()) {
        if (name != "keys") {
            throw FieldError(name + ": unknown member (a curve has only \"keys\")");
        }
    }
    const Json& list = j["keys"];
    if (!list.is_array()) {
        throw FieldError("keys: expected an array, found " + list.dump());
    }
    std::vector<AnimationCurve::Key> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "keys[" + std::to_string(i) + "]";
        try {
            keys.push_back(ReadKey(list[i]));
        } catch (const FieldError& e) {
            throw FieldError(where + ": " + e.what());
        }
        // Checked here because the constructor would silently sort misplaced keys. Equal times
        // pass, since that is how a jump is written.
        if (i > 0 && keys[i].time < keys[i - 1].time) {
            throw FieldError(where + ": time " + std::to_string(keys[i].time) +
                             " comes before the previous key's " + std::to_string(keys[i - 1].time) +
                             " (keys must be in time order)");
        }
    }
    // Assigned last, so a load that throws leaves the curve as it was.
    curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
