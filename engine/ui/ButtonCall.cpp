/*
 * Resolves an authored click handler to a scene object and converts it to and from JSON. Load
 * checks the component type and operation against the TypeRegistry, so both must be registered
 * before scene data is read. The target path is not checked there; FindTarget resolves it against
 * the hierarchy as it stands at the time of the call.
 */
#include "engine/ui/ButtonCall.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

SceneObject* ButtonCall::FindTarget(const SceneObject& button) const {
    std::string_view rest = target;
    const SceneObject* from = &button;
    // Each leading ".." climbs one parent. For "../../Panel/Title" two passes leave "Panel/Title",
    // which is then searched from the grandparent. Climbing past the top makes `from` null and
    // leaves only the world lookup.
    while (from != nullptr && (rest == ".." || rest.starts_with("../"))) {
        from = from->ParentObject();
        // A final ".." has no slash to strip, so 2 characters go instead of 3; the rest is then
        // empty and the parent itself is the target.
        rest.remove_prefix(rest.size() > 2 ? 3 : 2);
    }
    if (from != nullptr) {
        if (rest.empty()) {
            return const_cast<SceneObject*>(from);
        }
        if (Transform* found = from->GetTransform().Find(rest)) {
            return &found->Object();
        }
    }
    World* world = button.GetWorld();
    // The fallback searches for the whole authored path, not for what the climb left of it.
    return world != nullptr ? world->Find(target) : nullptr;
}

Json FieldCodec<ButtonCall>::Save(const ButtonCall& call) {
    return Json{{"target", call.target}, {"component", call.component}, {"method", call.method}};
}

void FieldCodec<ButtonCall>::Load(ButtonCall& call, const Json& j, FieldLoadContext&) {
    if (!j.is_object()) {
        detail::Expected("a click handler {\"target\", \"component\", \"method\"}", j);
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "method") {
            throw FieldError("unknown key \"" + key +
                             "\" in a click handler (keys: target, component, method)");
        }
    }
    // A missing key and a null are treated alike: an error when required, otherwise an empty
    // string. For `target` that means the button's own object.
    const auto text = [&j](const char* key, bool required) -> std::string {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
            if (required) {
                throw FieldError(std::string("a click handler needs \"") + key + "\"");
            }
            return {};
        }
        if (!it->is_string()) {
            throw FieldError(std::string("\"") + key + "\" of a click handler: expected a string, found " +
                             it->dump());
        }
        return it->get<std::string>();
    };
    // Filled apart from `call` and moved over only after every check, so a throw from these checks
    // leaves the caller's value unchanged.
    ButtonCall read;
    read.target = text("target", false);
    read.component = text("component", true);
    read.method = text("method", true);
    const TypeInfo* type = TypeRegistry::Instance().Find(read.component);
    if (type == nullptr) {
        throw FieldError("unknown component type '" + read.component + "' in a click handler");
    }
    if (type->FindOperation(read.method) == nullptr) {
        // Lists the registered operations in the error, so a misspelt method can be corrected from
        // the message alone.
        std::string names;
        for (const OperationInfo& op : type->operations) {
            names += (names.empty() ? "" : ", ") + op.name;
        }
        throw FieldError(read.component + " has no operation '" + read.method +
                         "' (operations: " + (names.empty() ? "none" : names) + ")");
    }
    call = std::move(read);
}

}  // namespace engine
