/*
 * Builds object trees from JSON nodes by recursion. Build chooses between a new object and a copy
 * of a template, then both routes apply the object's own keys, add components and build children
 * through Build again. Field values load through the shared FileLoadContext, which only records
 * object references, so its ResolveAll has to run after the last node is built. Problems are
 * thrown as ResourceError with the pointer of the value at fault.
 */
#include "engine/resources/NodeBuilder.h"

#include "engine/core/ObjectCloner.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
using Pointer = Json::json_pointer;

std::string FieldNames(const TypeInfo& type) {
    std::string names;
    for (const FieldInfo& f : type.fields) {
        // Read-only fields are left out, since the list tells an author what may be written.
        if (f.load) {
            names += (names.empty() ? "" : ", ") + f.name;
        }
    }
    return names.empty() ? "none" : names;
}
}  // namespace

std::unique_ptr<SceneObject> NodeBuilder::Build(const Json& node, const Pointer& at) {
    shape_.ExpectObject(node, at, "an object node");
    // The key's presence alone decides, whatever its value.
    return node.contains("template") ? BuildInstance(node, at) : BuildObject(node, at);
}

std::unique_ptr<SceneObject> NodeBuilder::BuildObject(const Json& node, const Pointer& at) {
    // "overrides" is missing from this list on purpose of form: it needs a template, so a plain
    // node that has it is refused.
    shape_.AllowKeys(
        node, at,
        {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"});
    // Require makes a missing name an error here; ApplyObjectKeys later reads the same name again
    // and sets it to the same value.
    auto object = std::make_unique<SceneObject>(shape_.Require<std::string>(node, "name", at));
    ApplyObjectKeys(*object, node, at);
    AddComponents(*object, node, at);
    // Components load before the children exist. A field may still name a child, because its path
    // is only looked up in ResolveAll.
    AddChildren(*object, node, at);
    return object;
}

std::unique_ptr<SceneObject> NodeBuilder::BuildInstance(const Json& node, const Pointer& at) {
    shape_.AllowKeys(node, at,
                     {"template", "name", "tag", "layer", "active", "position", "rotation", "scale",
                      "overrides", "components", "children"});
    const std::string templatePath = shape_.Require<std::string>(node, "template", at);
    const SceneObject* prototype = nullptr;
    // A failure inside the template is reported again at this node's "template" key, with the
    // first error's text as the problem, so the author sees both places.
    try {
        prototype = &Resources::RequireTemplate(templatePath);
    } catch (const ResourceError& e) {
        shape_.Fail(at / "template", e.what());
    }
    // The changes below go to the copy; the template itself is const.
    std::unique_ptr<SceneObject> instance = ObjectCloner::Clone(*prototype);
    ApplyObjectKeys(*instance, node, at);
    // Overrides come before the node's own components and children, so they match what the
    // template holds and not what this node adds. They run in list order on the same copy, so a
    // later override sees what an earlier one changed.
    if (const auto it = node.find("overrides"); it != node.end()) {
        shape_.ExpectArray(*it, at / "overrides", "a list of overrides");
        for (std::size_t i = 0; i < it->size(); ++i) {
            ApplyOverride(*instance, templatePath, (*it)[i], at / "overrides" / i);
        }
    }
    AddComponents(*instance, node, at);
    AddChildren(*instance, node, at);
    return instance;
}

void NodeBuilder::ApplyObjectKeys(SceneObject& object, const Json& node, const Pointer& at) const {
    // Shared by name and tag. It is moved from, but used again only after Read has loaded a new
    // value into it.
    std::string text;
    if (shape_.Read(node, "name", at, text)) {
        object.SetName(std::move(text));
    }
    if (shape_.Read(node, "tag", at, text)) {
        object.SetTag(std::move(text));
    }
    int layer = 0;
    if (shape_.Read(node, "layer", at, layer)) {
        // Both ends are allowed: 0 and 31 pass, -1 and 32 fail at "/layer".
        if (layer < 0 || layer > 31) {
            shape_.Fail(at / "layer", "layer " + std::to_string(layer) + " is outside 0-31");
        }
        object.SetLayer(layer);
    }
    bool active = true;
    if (shape_.Read(node, "active", at, active)) {
        object.SetActive(active);
    }
    // Each part of the pose stands alone: an instance that gives only "position" keeps the
    // template's rotation and scale.
    Transform& transform = object.GetTransform();
    Vec3 vector{0.0f};
    if (shape_.Read(node, "position", at, vector)) {
        transform.SetLocalPosition(vector);
    }
    Quat rotation = IdentityQuat();
    if (shape_.Read(node, "rotation", at, rotation)) {
        transform.SetLocalRotation(rotation);
    }
    if (shape_.Read(node, "scale", at, vector)) {
        transform.SetLocalScale(vector);
    }
}

const TypeInfo& NodeBuilder::FindType(const Json& holder, const std::string& key, const Pointer& at) const {
    const std::string name = shape_.Require<std::string>(holder, key, at);
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    // A registered type without a create function counts as unknown too. Overrides also look types
    // up here, so they cannot name such a type either.
    if (type == nullptr || !type->create) {
        shape_.Fail(at / key, "unknown component type '" + name + "'");
    }
    return *type;
}

void NodeBuilder::AddComponents(SceneObject& object, const Json& node, const Pointer& at) {
    const auto list = node.find("components");
    if (list == node.end()) {
        return;
    }
    shape_.ExpectArray(*list, at / "components", "a list of components");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const Pointer here = at / "components" / i;
        shape_.ExpectObject(entry, here, "a component");
        shape_.AllowKeys(entry, here, {"type", "style", "enabled", "fields"});
        const TypeInfo& type = FindType(entry, "type", here);
        // Attached before its fields load. The context keeps this component's address with each
        // reference, so the component must stay alive and in place until ResolveAll.
        Component& component = object.AddComponent(type.create());
        bool enabled = true;
        if (shape_.Read(entry, "enabled", here, enabled)) {
            component.SetEnabled(enabled);
        }
        LoadStyleAndFields(component, type, entry, here);
    }
}

void NodeBuilder::LoadStyleAndFields(Component& component, const TypeInfo& type, const Json& entry,
                                     const Pointer& at) {
    // The style first, so that the fields written beside it win.
    if (entry.contains("style")) {
        const std::string stylePath = shape_.Require<std::string>(entry, "style", at);
        Json style;
        std::string styleFile;
        // Only finding and reading the style file is covered here, and a failure points at the
        // "style" key of the entry that asked for it.
        try {
            style = Resources::ReadJson(stylePath);
            styleFile = Resources::FileFor(stylePath, ".json").string();
        } catch (const ResourceError& e) {
            shape_.Fail(at / "style", e.what());
        }
        // From here on, errors in the style's content name the style file and pointers within it,
        // not the node's file.
        const JsonShape styleShape(styleFile);
        const Pointer root;
        styleShape.ExpectObject(style, root, "a component style");
        styleShape.AllowKeys(style, root, {"type", "fields"});
        const std::string styleType = styleShape.Require<std::string>(style, "type", root);
        // The names must be equal, so a style written for a base class is refused for a derived
        // one.
        if (styleType != type.name) {
            shape_.Fail(at / "style", "style '" + stylePath + "' is for " + styleType + ", not " + type.name);
        }
        if (const auto fields = style.find("fields"); fields != style.end()) {
            LoadFields(styleShape, component, type, *fields, root / "fields");
        }
    }
    // With speed 2 in the style and speed 5 here, the component ends with 5. If both set a
    // reference, BeginField drops the style's one.
    if (const auto fields = entry.find("fields"); fields != entry.end()) {
        LoadFields(shape_, component, type, *fields, at / "fields");
    }
}

void NodeBuilder::AddChildren(SceneObject& object, const Json& node, const Pointer& at) {
    const auto list = node.find("children");
    if (list == node.end()) {
        return;
    }
    shape_.ExpectArray(*list, at / "children", "a list of child nodes");
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The child is complete, with its own children, before it is attached. The third child of
        // "/objects/0" is built at "/objects/0/children/2".
        object.AddChild(Build((*list)[i], at / "children" / i));
    }
}

void NodeBuilder::LoadFields(const JsonShape& shape, Component& component, const TypeInfo& type,
                             const Json& fields, const Pointer& at) {
    shape.ExpectObject(fields, at, "field values by name");
    for (const auto& [name, value] : fields.items()) {
        const Pointer here = at / name;
        const FieldInfo* field = type.FindField(name);
        if (field == nullptr) {
            shape.Fail(
                here, "unknown field '" + name + "' of " + type.name + " (fields: " + FieldNames(type) + ")");
        }
        // Kept apart from the unknown name above, so the author learns that the field exists but
        // cannot be written.
        if (!field->load) {
            shape.Fail(here, "field '" + name + "' of " + type.name + " is read-only");
        }
        // Has to come before load: references registered during the load are filed under the field
        // announced last.
        context_.BeginField(component, *field, value, here.to_string());
        try {
            field->load(component, value, context_);
        } catch (const FieldError& e) {
            // Handled apart from other exceptions because an index in the message becomes a
            // pointer step: "[2]: ..." on field "points" is reported at ".../fields/points/2".
            shape.FailField(here, e);
        } catch (const std::exception& e) {
            // A game type's own codec that failed in its own way.
            shape.Fail(here, e.what());
        }
    }
}

void NodeBuilder::ApplyOverride(SceneObject& instance, const std::string& templatePath, const Json& entry,
                                const Pointer& at) {
    shape_.ExpectObject(entry, at, "an override");
    shape_.AllowKeys(entry, at,
                     {"path", "name", "tag", "layer", "active", "position", "rotation", "scale", "component",
                      "enabled", "style", "fields"});
    // Required even for the instance's root, which is written as an empty path.
    const std::string path = shape_.Require<std::string>(entry, "path", at);
    Transform* found = instance.GetTransform().Find(path);
    if (found == nullptr) {
        shape_.Fail(at / "path", "no object '" + path + "' in template '" + templatePath + "'");
    }
    SceneObject& target = found->Object();
    ApplyObjectKeys(target, entry, at);
    if (!entry.contains("component")) {
        // Without a component these keys would have nothing to act on, so they are refused instead
        // of being silently ignored.
        for (const char* key : {"enabled", "style", "fields"}) {
            if (entry.contains(key)) {
                shape_.Fail(at / key, std::string("\"") + key + "\" needs a \"component\" to apply to");
            }
        }
        return;
    }
    const TypeInfo& type = FindType(entry, "component", at);
    Component* component = target.GetComponentByType(type.name);
    // An override changes components the object already has and does not add one; that is what the
    // node's "components" list does, for the root.
    if (component == nullptr) {
        // An empty path would read as '' in the message, so the root's name stands in. It is the
        // new name if this same override has just set one.
        shape_.Fail(at / "component", "no " + type.name + " on '" + (path.empty() ? target.Name() : path) +
                                          "' in template '" + templatePath + "'");
    }
    bool enabled = true;
    if (shape_.Read(entry, "enabled", at, enabled)) {
        component->SetEnabled(enabled);
    }
    LoadStyleAndFields(*component, type, entry, at);
}

}  // namespace engine
