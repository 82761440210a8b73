/*
 * Collects the object references met while a file's fields load and binds them once its object
 * tree exists. BeginField must come before a field's value is loaded, because ResolveObject files
 * each path under the field and pointer set there. ResolveAll then assigns every target, checks
 * that the assignments held and empties the list.
 */
#include "engine/resources/FileLoadContext.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Field codecs visit list elements in order, so the n-th reference is the n-th string.
void CollectStrings(const Json& value, const std::string& at, std::vector<std::string>& out) {
    // A bare string yields "", and ["a", ["b"]] yields "/0" and "/1/0". Other kinds of value add
    // nothing.
    if (value.is_string()) {
        out.push_back(at);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            CollectStrings(value[i], at + "/" + std::to_string(i), out);
        }
    }
}

SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // The first root with the right name decides: if the rest of the path is not below it, a later
    // root of the same name is not tried.
    for (SceneObject* root : roots) {
        if (root->Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        const std::string_view rest = path.substr(slash + 1);
        // A trailing slash, as in "Canvas/", names nothing.
        if (rest.empty()) {
            return nullptr;
        }
        Transform* found = root->GetTransform().Find(rest);
        return found != nullptr ? &found->Object() : nullptr;
    }
    return nullptr;
}
}  // namespace

void FileLoadContext::BeginField(Component& component, const FieldInfo& field, const Json& value,
                                 std::string pointer) {
    // The set spares a scan of the list for fields that registered nothing. A replaced reference
    // has to go, or its old path would still be resolved and could fail the file.
    if (referencing_.erase({&component, &field}) > 0) {
        std::erase_if(references_,
                      [&](const Reference& r) { return r.component == &component && r.field == &field; });
    }
    component_ = &component;
    field_ = &field;
    pointer_ = std::move(pointer);
    leaves_.clear();
    CollectStrings(value, "", leaves_);
    nextLeaf_ = 0;
}

void FileLoadContext::ResolveObject(std::string_view path, std::function<void(SceneObject*)> assign) {
    // When a codec asks for more references than the value has strings, the leaf stays empty and
    // an error points at the field's whole value.
    std::string leaf = nextLeaf_ < leaves_.size() ? leaves_[nextLeaf_] : std::string{};
    ++nextLeaf_;
    referencing_.insert({component_, field_});
    references_.push_back(
        Reference{component_, field_, std::string(path), pointer_, std::move(leaf), std::move(assign)});
}

const SceneObject* FileLoadContext::LoadTemplate(std::string_view resourcePath) {
    try {
        return &Resources::RequireTemplate(resourcePath);
    } catch (const ResourceError& e) {
        // Rethrown as a FieldError so that the code loading the field can add the field's place in
        // the file.
        throw FieldError(e.what());
    }
}

void FileLoadContext::ResolveAll(const std::vector<SceneObject*>& roots) {
    for (Reference& r : references_) {
        SceneObject* target = FindInRoots(roots, r.path);
        if (target == nullptr) {
            throw ResourceError(file_, r.pointer + r.leaf, "no object at path '" + r.path + "' in this file");
        }
        r.assign(target);
    }
    // A reference to a component reads as null when the object does not carry one.
    for (const Reference& r : references_) {
        if (r.component == nullptr || r.field == nullptr || !r.field->save) {
            continue;
        }
        // Saving the field shows whether the assignment held: null where a path was written means
        // it did not. With leaf "/2", the third element is tested. This needs the loop above to be
        // finished, since a list may hold several references.
        const Json saved = r.field->save(*r.component);
        const Json::json_pointer leaf(r.leaf);
        if (saved.contains(leaf) && saved.at(leaf).is_null()) {
            throw ResourceError(file_, r.pointer + r.leaf,
                                "object '" + r.path + "' has no component of the type field '" +
                                    r.field->name + "' refers to");
        }
    }
    references_.clear();
    referencing_.clear();
}

}  // namespace engine
