#pragma once
#include <string>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

class SceneObject;

// One click handler authored in scene data: the parameterless operation `method` (registered
// with TypeBuilder::Operation) of the component `component` on the object `target`.
// `target` is a path relative to the button's object ("Child", "../Sibling", "" for the
// button's own object) or, when that names nothing, a path from the top of the world.
struct ButtonCall {
    std::string target;
    std::string component;
    std::string method;
    bool operator==(const ButtonCall&) const = default;

    // The target object seen from `button`; nullptr when none exists.
    SceneObject* FindTarget(const SceneObject& button) const;
};

// {"target": "...", "component": "UpperPanel", "method": "RetryButtonHandleEvent"}; the
// component type and its operation must be registered.
template <>
struct FieldCodec<ButtonCall> {
    static Json Save(const ButtonCall& call);
    static void Load(ButtonCall& call, const Json& j, FieldLoadContext& context);
};

}  // namespace engine
