/*
 * Evaluates size and colour curves over a particle's life, and converts bursts and keys to and
 * from JSON. Both curves share one interpolation template. The loaders fetch members through
 * common helpers, check them, and assign to the target last, so a FieldError leaves it as it was.
 */
#include "engine/particles/ParticleKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

namespace {
// Returns a reference into j, so j must outlive the result. The shape text describes the expected
// form for the error raised when j is not an object.
const Json& Member(const Json& j, const char* name, const char* shape) {
    if (!j.is_object()) {
        detail::Expected(shape, j);
    }
    auto it = j.find(name);
    if (it == j.end()) {
        throw FieldError(std::string("missing \"") + name + "\" in " + j.dump());
    }
    return *it;
}

float ReadLifeFraction(const Json& j, const char* shape) {
    const float t = detail::ReadFloat(Member(j, "time", shape));
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(t >= 0.0f && t <= 1.0f)) {
        throw FieldError("\"time\" must be a fraction of the lifetime in [0, 1], found " + j.dump());
    }
    return t;
}

// Finds the first key at or after f and blends from the key before it: sizes 1 at time 0 and 3 at
// time 1 give 1.5 at f = 0.25. Two keys at the same time make a jump, with the earlier one giving
// the value at that exact time and the later one starting the next stretch. The search relies on
// sorted keys.
template <class Key, class Value, class Get>
Value Evaluate(const std::vector<Key>& keys, float f, Value none, Get get) {
    if (keys.empty()) {
        return none;
    }
    if (f <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (f <= b.time) {
            const float span = b.time - a.time;
            const float u = span > 0.0f ? (f - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * u;
        }
    }
    return get(keys.back());
}
}  // namespace

float EvaluateSize(const std::vector<SizeKey>& keys, float lifeFraction) {
    return Evaluate(keys, lifeFraction, 1.0f, [](const SizeKey& k) { return k.size; });
}

Color EvaluateColor(const std::vector<ColorKey>& keys, float lifeFraction) {
    // Vec4 supplies the arithmetic the template needs, so alpha is blended like the other
    // channels.
    const Vec4 v = Evaluate(keys, lifeFraction, Vec4(1.0f), [](const ColorKey& k) {
        return Vec4(k.color.r, k.color.g, k.color.b, k.color.a);
    });
    return Color{v.x, v.y, v.z, v.w};
}

Json FieldCodec<ParticleBurst>::Save(const ParticleBurst& b) {
    return Json{{"time", detail::WriteFloat(b.time)}, {"count", b.count}};
}

void FieldCodec<ParticleBurst>::Load(ParticleBurst& b, const Json& j, FieldLoadContext&) {
    const char* shape = "a burst {\"time\": seconds, \"count\": particles}";
    const float time = detail::ReadFloat(Member(j, "time", shape));
    const Json& count = Member(j, "count", shape);
    if (!(time >= 0.0f) || !std::isfinite(time)) {
        throw FieldError("burst \"time\" must be a finite number of seconds >= 0, found " + j.dump());
    }
    // The range is checked as long long before the value is narrowed to int. A count written as
    // 10.0 is refused, since it is not stored as an integer.
    if (!count.is_number_integer() || count.get<long long>() < 0 || count.get<long long>() > 1000000) {
        throw FieldError("burst \"count\" must be a whole number from 0 to 1000000, found " + j.dump());
    }
    b.time = time;
    b.count = count.get<int>();
}

Json FieldCodec<SizeKey>::Save(const SizeKey& k) {
    return Json{{"time", detail::WriteFloat(k.time)}, {"size", detail::WriteFloat(k.size)}};
}

void FieldCodec<SizeKey>::Load(SizeKey& k, const Json& j, FieldLoadContext&) {
    const char* shape = "a size key {\"time\": fraction, \"size\": factor}";
    const float time = ReadLifeFraction(j, shape);
    const float size = detail::ReadFloat(Member(j, "size", shape));
    if (!std::isfinite(size)) {
        throw FieldError("size key \"size\" must be finite, found " + j.dump());
    }
    k = SizeKey{time, size};
}

Json FieldCodec<ColorKey>::Save(const ColorKey& k) {
    return Json{{"time", detail::WriteFloat(k.time)}, {"color", FieldCodec<Color>::Save(k.color)}};
}

void FieldCodec<ColorKey>::Load(ColorKey& k, const Json& j, FieldLoadContext& context) {
    const char* shape = "a colour key {\"time\": fraction, \"color\": [r, g, b, a]}";
    const float time = ReadLifeFraction(j, shape);
    // The colour is read into a local, so a failure in its codec does not touch k.
    Color color;
    FieldCodec<Color>::Load(color, Member(j, "color", shape), context);
    k = ColorKey{time, color};
}

}  // namespace engine
