#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/FieldLoadContext.h"

namespace engine {

class Component;
struct FieldInfo;

// Field loading for one scene or template file. Object references are kept until the whole file
// is built and then resolved against its roots, so a field may name an object that comes later
// in the file. Template references load through Resources.
class FileLoadContext : public FieldLoadContext {
public:
    explicit FileLoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    // Announces the field whose value is loaded next, at JSON pointer `pointer`. A field loaded
    // again (an override of an override) replaces the references it registered before.
    void BeginField(Component& component, const FieldInfo& field, const Json& value, std::string pointer);

    void ResolveObject(std::string_view path, std::function<void(SceneObject*)> assign) override;
    const SceneObject* LoadTemplate(std::string_view resourcePath) override;

    // Resolves every reference: the first path segment names one of `roots`, the rest its
    // descendants (first match by name). Throws ResourceError for a path that names nothing and
    // for an object that lacks the component the field refers to.
    void ResolveAll(const std::vector<SceneObject*>& roots);

private:
    struct Reference {
        Component* component;
        const FieldInfo* field;
        std::string path;
        std::string pointer;  // of the field's value in the file
        std::string leaf;     // of the path string inside that value ("" or "/2")
        std::function<void(SceneObject*)> assign;
    };
    std::string file_;
    std::vector<Reference> references_;
    std::set<std::pair<const Component*, const FieldInfo*>> referencing_;  // fields with references
    Component* component_ = nullptr;
    const FieldInfo* field_ = nullptr;
    std::string pointer_;
    std::vector<std::string> leaves_;  // pointers of the value's strings, in loading order
    std::size_t nextLeaf_ = 0;
};

}  // namespace engine
