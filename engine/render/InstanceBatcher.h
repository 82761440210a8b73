#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One mesh to draw this frame: which primitive, where, in which colour.
struct MeshInstance {
    int mesh = 0;
    Mat4 model{1.0f};
    Color color;
    bool castShadows = true;
    bool receiveShadows = true;
};

// Per-instance data as the GPU reads it: the model matrix by columns, the colour, and
// (receiveShadows, 0, 0, 0).
struct InstanceData {
    float model[16];
    float color[4];
    float params[4];
};

// The instances of one mesh: a range of the instance array drawn in one call. The shadow
// casters come first in the range, so the shadow pass draws the first casterCount of them. After
// culling, the first shadowOnlyCount of those cast into the shadow map but are out of the
// camera's view, so the camera's pass draws the range after them.
struct InstanceBatch {
    int mesh = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t casterCount = 0;
    std::size_t shadowOnlyCount = 0;
};

// Groups a frame's mesh instances into one batch per mesh, all renderers sharing the single lit
// material, so that any number of renderers of a mesh costs one draw call per pass. Pure data:
// no GL, so it is tested headless.
class InstanceBatcher {
public:
    explicit InstanceBatcher(int meshCount) : meshCount_(meshCount) {}

    void Clear() { pending_.clear(); }
    // An instance of a mesh outside [0, meshCount) is ignored.
    void Add(const MeshInstance& instance);
    // Sorts the added instances into batches: in mesh order, except that `lastMesh` (the large
    // ground plane, which hides little) goes last; casters first within each batch, otherwise
    // in the order added.
    void Build(int lastMesh = -1);

    // Keeps what the frame can show: the instances inside the camera's view volume, and the
    // casters inside the shadow map's volume (null: no shadow pass), which the map needs even
    // when the camera cannot see them. Each is taken as a sphere of its mesh's radius (about the
    // mesh's origin, from `meshRadii`) scaled by its largest axis. Order is kept within groups.
    void Cull(const Mat4& cameraViewProjection, const Mat4* shadowViewProjection,
              std::span<const float> meshRadii);

    // The mesh Build was told to put last, or -1.
    int LastMesh() const { return lastMesh_; }
    const std::vector<InstanceData>& Instances() const { return instances_; }
    const std::vector<InstanceBatch>& Batches() const { return batches_; }

private:
    int meshCount_;
    int lastMesh_ = -1;
    std::vector<MeshInstance> pending_;
    std::vector<InstanceData> instances_;
    std::vector<InstanceBatch> batches_;
};

}  // namespace engine
