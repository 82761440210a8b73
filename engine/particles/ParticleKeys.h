#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

// A burst: `count` particles at `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// A value over a particle's life; `time` is the fraction of its lifetime, in [0, 1].
struct SizeKey {
    float time = 0.0f;
    float size = 1.0f;
};
struct ColorKey {
    float time = 0.0f;
    Color color;
};

// Linear between keys (sorted by time), the end keys held beyond them; 1 / white when empty.
float EvaluateSize(const std::vector<SizeKey>& keys, float lifeFraction);
Color EvaluateColor(const std::vector<ColorKey>& keys, float lifeFraction);

// Authored as {"time": 0.5, "count": 10}, {"time": 0, "size": 1}, {"time": 1, "color": [r,g,b,a]}.
template <>
struct FieldCodec<ParticleBurst> {
    static Json Save(const ParticleBurst& b);
    static void Load(ParticleBurst& b, const Json& j, FieldLoadContext& context);
};
template <>
struct FieldCodec<SizeKey> {
    static Json Save(const SizeKey& k);
    static void Load(SizeKey& k, const Json& j, FieldLoadContext& context);
};
template <>
struct FieldCodec<ColorKey> {
    static Json Save(const ColorKey& k);
    static void Load(ColorKey& k, const Json& j, FieldLoadContext& context);
};

}  // namespace engine
