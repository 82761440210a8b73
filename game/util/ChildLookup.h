#pragma once
#include <initializer_list>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace stackfort {

// Parts of a component found by child position, as scenes are laid out: {2, 1} is the second
// child of the third child. A layout that does not match logs one error naming the object, the
// position and what was looked for, and gives nullptr.
class ChildLookup {
public:
    static engine::SceneObject* At(const engine::SceneObject& root, std::initializer_list<int> indices,
                                   std::string_view purpose);

    template <class T>
    static T* ComponentAt(const engine::SceneObject& root, std::initializer_list<int> indices,
                          std::string_view purpose);

private:
    static void ReportMissingComponent(const engine::SceneObject& object, std::string_view typeName,
                                       std::string_view purpose);
};

}  // namespace stackfort

#include "engine/core/SceneObject.h"

namespace stackfort {

template <class T>
T* ChildLookup::ComponentAt(const engine::SceneObject& root, std::initializer_list<int> indices,
                            std::string_view purpose) {
    engine::SceneObject* object = At(root, indices, purpose);
    if (object == nullptr) {
        return nullptr;
    }
    T* component = object->GetComponent<T>();
    if (component == nullptr) {
        ReportMissingComponent(*object, T::kTypeName, purpose);
    }
    return component;
}

}  // namespace stackfort
