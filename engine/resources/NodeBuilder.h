#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/resources/FileLoadContext.h"
#include "engine/resources/JsonShape.h"

namespace engine {

struct TypeInfo;

// Builds detached object trees from the nodes of a scene or template file.
//
// A node: {"name", "tag", "layer" (0-31), "active", "position": [x, y, z],
// "rotation": [x, y, z, w] or {"euler": [x, y, z]}, "scale": [x, y, z],
// "components": [{"type": "ClassName", "style": "Styles/Name", "enabled": true,
// "fields": {"name": value}}], "children": [nodes]}; only "name" is required.
//
// A style is a file of field values shared by many components of one class,
// {"type": "ClassName", "fields": {...}}: the style's fields load first, then the component's
// own, so a field written beside the style wins.
//
// A node that places a template: {"template": "Prefabs/Money", and optionally "name", "tag",
// "layer", "active", the pose, "overrides", "components" (added to the instance's root) and
// "children" (added under it)}. Each override names an object of the instance by a path relative
// to its root ("" for the root itself) and changes it:
// {"path": "Model/Label", "name", "tag", "layer", "active", the pose,
//  "component": "ClassName", "enabled", "style", "fields": {...}} (the first component of that
// class).
//
// Field values use the field codecs; object references are paths from the top of the file,
// resolved by the FileLoadContext once the whole file is built.
class NodeBuilder {
public:
    explicit NodeBuilder(FileLoadContext& context) : context_(context), shape_(context.File()) {}

    std::unique_ptr<SceneObject> Build(const Json& node, const Json::json_pointer& at);

private:
    std::unique_ptr<SceneObject> BuildObject(const Json& node, const Json::json_pointer& at);
    std::unique_ptr<SceneObject> BuildInstance(const Json& node, const Json::json_pointer& at);
    // name, tag, layer, active and pose, each only when given.
    void ApplyObjectKeys(SceneObject& object, const Json& node, const Json::json_pointer& at) const;
    void AddComponents(SceneObject& object, const Json& node, const Json::json_pointer& at);
    void AddChildren(SceneObject& object, const Json& node, const Json::json_pointer& at);
    void ApplyOverride(SceneObject& instance, const std::string& templatePath, const Json& entry,
                       const Json::json_pointer& at);
    // The entry's "style" (if any) and then its "fields".
    void LoadStyleAndFields(Component& component, const TypeInfo& type, const Json& entry,
                            const Json::json_pointer& at);
    // `shape` names the file the fields come from, in errors.
    void LoadFields(const JsonShape& shape, Component& component, const TypeInfo& type, const Json& fields,
                    const Json::json_pointer& at);
    const TypeInfo& FindType(const Json& holder, const std::string& key, const Json::json_pointer& at) const;

    FileLoadContext& context_;
    JsonShape shape_;
};

}  // namespace engine
