#pragma once
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace stackfort::test {

// The world-space box around every mesh drawn under an object (renderers of inactive objects
// included), from the corners of each primitive's own bounds.
struct DrawnBounds {
    engine::Vec3 min{1e9f};
    engine::Vec3 max{-1e9f};

    static DrawnBounds Of(const engine::SceneObject& root);
    float Height() const { return max.y - min.y; }
};

}  // namespace stackfort::test
