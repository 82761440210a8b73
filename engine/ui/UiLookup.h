#pragma once
#include "engine/core/SceneObject.h"

namespace engine {

// The UI's component of exactly type T on an object, found by registered class: far cheaper
// than GetComponent's dynamic casts, which layout would run thousands of times a frame.
template <class T>
T* FindUi(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->template IsType<T>()) {
            return static_cast<T*>(component.get());
        }
    }
    return nullptr;
}

}  // namespace engine
