/*
 * Grows a box around the eight transformed corners of each mesh's local bounds.
 */
#include "tests/game/support/DrawnBounds.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace stackfort::test {

DrawnBounds DrawnBounds::Of(const engine::SceneObject& root) {
    DrawnBounds box;
    for (const auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A negative index means there is no mesh to look up. If nothing is drawn, min stays above
        // max and Height is negative.
        if (renderer->MeshIndex() < 0) {
            continue;
        }
        const engine::MeshBounds local = engine::PrimitiveMeshes::Get(renderer->MeshIndex()).Bounds();
        const engine::Mat4 toWorld = renderer->Object().GetTransform().LocalToWorldMatrix();
        // Each bit picks one axis: corner 5 is max x, min y, max z. All eight are needed because a
        // rotation can make any of them outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 point((corner & 1) ? local.max.x : local.min.x,
                                     (corner & 2) ? local.max.y : local.min.y,
                                     (corner & 4) ? local.max.z : local.min.z);
            const engine::Vec3 world(toWorld * engine::Vec4(point, 1.0f));
            box.min = glm::min(box.min, world);
            box.max = glm::max(box.max, world);
        }
    }
    return box;
}

}  // namespace stackfort::test
