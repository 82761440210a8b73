#pragma once
#include <vector>

#include "engine/core/SceneObject.h"

namespace stackfort {

// Components of an object and of its active descendants, depth first in child order, judged by
// the objects' own active flags. While a scene is being taken in, a component's OnCreate runs
// before the objects below it are marked active in the hierarchy, so the engine's
// GetComponentsInChildren would skip them there; this gives the answer they will have.
class ActiveDescendants {
public:
    template <class T>
    static std::vector<T*> Components(const engine::SceneObject& root) {
        std::vector<T*> found;
        Collect(root, found, false);
        return found;
    }

    template <class T>
    static T* First(const engine::SceneObject& root) {
        std::vector<T*> found;
        Collect(root, found, true);
        return found.empty() ? nullptr : found.front();
    }

private:
    template <class T>
    static bool Collect(const engine::SceneObject& object, std::vector<T*>& found, bool firstOnly) {
        for (T* component : object.GetComponents<T>()) {
            found.push_back(component);
            if (firstOnly) {
                return false;
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            const engine::SceneObject& child = object.Child(i);
            if (child.ActiveSelf() && !Collect(child, found, firstOnly)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace stackfort
