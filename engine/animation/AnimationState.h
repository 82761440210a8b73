#pragma once
#include <string>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

// A state of an animation player: a name to play it by and its clip's resource path.
struct AnimationState {
    std::string name;
    std::string clip;
};

// Authored as {"name": "Run", "clip": "Animations/PlayerRun"}.
template <>
struct FieldCodec<AnimationState> {
    static Json Save(const AnimationState& s);
    static void Load(AnimationState& s, const Json& j, FieldLoadContext& context);
};

}  // namespace engine
