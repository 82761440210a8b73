#include "tests/game/defence/TowerLayouts.h"

#include "engine/core/SceneObject.h"

namespace stackfort::test {

const std::vector<TowerLayout> kTowerLayouts = {
    {"Electrics", {0}, {0}},
    {"Magic", {0}, {0}},
    {"CannonBall", {0}, {0, 0}},
    {"Arrow", {1, 0}, {1, 0, 1}, {-90.0f, 0.0f, 0.0f}},
    // No muzzle of its own: the fire leaves from the turning head, whose first child (the spout's
    // nozzle) carries the flame.
    {"Fire", {0}, {0}},
    {"Catapult", {0}, {2}},
};

engine::SceneObject* ChildAt(engine::SceneObject& root, const ChildPath& path) {
    engine::SceneObject* object = &root;
    for (const std::size_t index : path) {
        if (index >= object->ChildCount()) {
            return nullptr;
        }
        object = &object->Child(index);
    }
    return object;
}

}  // namespace stackfort::test
