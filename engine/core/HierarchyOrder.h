#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class SceneObject;

// Places of objects in a world's depth-first order: roots in their order, each object before
// its children, children in their order.
class HierarchyOrder {
public:
    // The sibling indices from the root down to `object`; keys of objects of one world compare
    // (lexicographically) as the objects come in depth-first order.
    static std::vector<std::size_t> KeyOf(const SceneObject& object);
};

}  // namespace engine
