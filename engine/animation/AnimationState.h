#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

// A state of an animation player: a name to play it by and its clip's resource path.
struct AnimationState {
    std::string name;
    std::string clip;
};

// Authored as {"name": "Run", "clip": "Animations/PlayerRun"}.
template <>
struct FieldCodec<AnimationState> {
    static Json Save(const AnimationState& s) { return Json{{"name", s.name}, {"clip", s.clip}}; }
    static void Load(AnimationState& s, const Json& j, FieldLoadContext& context) {
        if (!j.is_object() || !j.contains("name") || !j.contains("clip") || j.size() != 2) {
            detail::Expected("{\"name\": state, \"clip\": resource path}", j);
        }
        FieldCodec<std::string>::Load(s.name, j["name"], context);
        FieldCodec<std::string>::Load(s.clip, j["clip"], context);
    }
};

}  // namespace engine
