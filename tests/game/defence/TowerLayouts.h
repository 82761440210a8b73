#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace stackfort::test {

using ChildPath = std::vector<std::size_t>;

// Where a tower's attack finds its parts in a level model, by child positions, and how it turns
// the turning part towards a target.
struct TowerLayout {
    std::string kind;
    ChildPath turningPart;
    ChildPath muzzle;
    // Applied after the look rotation when aiming (the bow is modelled lying on its back).
    engine::Vec3 aimCorrectionEuler{0.0f};
};

inline void PrintTo(const TowerLayout& layout, std::ostream* out) {
    *out << layout.kind;
}

// One entry per tower kind.
extern const std::vector<TowerLayout> kTowerLayouts;

// The descendant at `path`, or null when the layout does not reach it.
engine::SceneObject* ChildAt(engine::SceneObject& root, const ChildPath& path);

}  // namespace stackfort::test
