#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// Thrown by field codecs for a value of the wrong shape; the loader adds file and JSON pointer.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field codec needs from the loader that is reading a file.
class FieldLoadContext {
public:
    virtual ~FieldLoadContext() = default;
    // Resolves an object path of the same file ("Root/Child") once the whole tree is built, then
    // calls assign with the object (null for a path that names nothing: the loader reports it).
    virtual void ResolveObject(std::string_view path, std::function<void(SceneObject*)> assign) = 0;
    // Loads a template by resource path; throws FieldError when it cannot.
    virtual const SceneObject* LoadTemplate(std::string_view resourcePath) = 0;
};

}  // namespace engine
