/*
 * Converts an animation state to and from a JSON object, leaving each string's own checks to the
 * string codec when loading.
 */
#include "engine/animation/AnimationState.h"

#include "engine/core/FieldCodec.h"

namespace engine {

Json FieldCodec<AnimationState>::Save(const AnimationState& s) {
    return Json{{"name", s.name}, {"clip", s.clip}};
}

void FieldCodec<AnimationState>::Load(AnimationState& s, const Json& j, FieldLoadContext& context) {
    // Asking for exactly two entries means that an object with a stray third key is reported too.
    if (!j.is_object() || !j.contains("name") || !j.contains("clip") || j.size() != 2) {
        detail::Expected("{\"name\": state, \"clip\": resource path}", j);
    }
    FieldCodec<std::string>::Load(s.name, j["name"], context);
    FieldCodec<std::string>::Load(s.clip, j["clip"], context);
}

}  // namespace engine
