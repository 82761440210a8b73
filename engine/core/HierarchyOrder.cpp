/*
 * Builds an object's depth-first sort key by walking up its parents and collecting sibling
 * indices.
 */
#include "engine/core/HierarchyOrder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

std::vector<std::size_t> HierarchyOrder::KeyOf(const SceneObject& object) {
    std::vector<std::size_t> key;
    for (const SceneObject* o = &object; o != nullptr; o = o->ParentObject()) {
        key.push_back(o->GetTransform().SiblingIndex());
    }
    // Collected leaf first: child 2 of root 0 gives [2, 0], reversed to [0, 2].
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace engine
