#pragma once
#include <string>

namespace engine {

class SceneObject;

// A reference to an object template by resource path ("Prefabs/Money"). The prototype is the
// loaded template tree (detached, owned by the resource cache), or null when the path is empty.
struct TemplateRef {
    std::string path;
    const SceneObject* prototype = nullptr;
    explicit operator bool() const { return prototype != nullptr; }
};

}  // namespace engine
