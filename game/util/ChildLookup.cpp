/*
 * Walks down a scene tree by child positions, one level per index, and on a failed step logs the
 * root's path with the positions tried so far. The header's component lookup calls At first and
 * turns to ReportMissingComponent only when the object exists but lacks the component, so a failed
 * lookup logs one error.
 */
#include "game/util/ChildLookup.h"

#include <string>

#include "engine/services/Log.h"

namespace stackfort {

engine::SceneObject* ChildLookup::At(const engine::SceneObject& root, std::initializer_list<int> indices,
                                     std::string_view purpose) {
    const engine::SceneObject* parent = &root;
    engine::SceneObject* current = nullptr;
    std::string position;
    for (int index : indices) {
        position += (position.empty() ? "" : ", ") + std::to_string(index);
        if (index < 0 || static_cast<std::size_t>(index) >= parent->ChildCount()) {
            engine::Log::Error(root.Path() + ": no child at position [" + position + "] for the " +
                               std::string(purpose));
            return nullptr;
        }
        current = &parent->Child(static_cast<std::size_t>(index));
        parent = current;
    }
    // An empty index list gives nullptr without a log, because no step ever set current.
    return current;
}

void ChildLookup::ReportMissingComponent(const engine::SceneObject& object, std::string_view typeName,
                                         std::string_view purpose) {
    engine::Log::Error(object.Path() + ": the " + std::string(purpose) + " needs a " + std::string(typeName) +
                       " component here");
}

}  // namespace stackfort
