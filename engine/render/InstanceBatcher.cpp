/*
 * Turns a frame's loose mesh instances into one packed array plus a batch range per mesh. Add
 * collects into pending_, Build sorts those into instances_ and batches_, and Cull then replaces
 * both with the subset worth drawing. The order of calls matters: Cull reads what Build left, and
 * Build does not empty pending_, so Clear has to come before the next frame's first Add. A batch
 * is just offsets into instances_, so the two vectors must change together.
 */
#include "engine/render/InstanceBatcher.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
InstanceData Pack(const MeshInstance& instance) {
    InstanceData data{};
    const float* m = glm::value_ptr(instance.model);
    for (int i = 0; i < 16; ++i) {
        data.model[i] = m[i];
    }
    data.color[0] = instance.color.r;
    data.color[1] = instance.color.g;
    data.color[2] = instance.color.b;
    data.color[3] = instance.color.a;
    data.params[0] = instance.receiveShadows ? 1.0f : 0.0f;
    return data;
}

// The six planes of a clip volume (-w <= x, y, z <= w), each as (normal, offset) with the normal
// of unit length pointing inwards.
std::array<Vec4, 6> ClipPlanes(const Mat4& viewProjection) {
    // After the transpose m[i] is row i of the matrix, and a clip coordinate is the dot product of
    // its row with the point. So -w <= x becomes (row 3 + row 0) . p >= 0, and the other five
    // planes follow likewise.
    const Mat4 m = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (Vec4& plane : planes) {
        const float length = glm::length(Vec3(plane));
        if (length > 0.0f) {
            // Dividing the offset along with the normal makes the plane test a distance in world
            // units, which can be compared with a radius.
            plane /= length;
        }
    }
    return planes;
}

bool Touches(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    // A sphere is rejected once it lies wholly behind one plane. Near a corner of the volume it
    // may pass though it is outside, which costs a draw but loses nothing visible.
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Vec4& plane) { return glm::dot(Vec3(plane), centre) + plane.w >= -radius; });
}
}  // namespace

void InstanceBatcher::Add(const MeshInstance& instance) {
    if (instance.mesh < 0 || instance.mesh >= meshCount_) {
        return;
    }
    pending_.push_back(instance);
}

void InstanceBatcher::Build(int lastMesh) {
    lastMesh_ = lastMesh;
    instances_.clear();
    batches_.clear();
    // Counting sort by mesh and caster flag keeps the order of addition inside each group.
    const auto slots = static_cast<std::size_t>(meshCount_) * 2;
    std::vector<std::size_t> counts(slots, 0);
    auto slotOf = [](const MeshInstance& i) {
        return static_cast<std::size_t>(i.mesh) * 2 + (i.castShadows ? 0 : 1);
    };
    for (const MeshInstance& instance : pending_) {
        ++counts[slotOf(instance)];
    }
    std::vector<int> order;
    for (int mesh = 0; mesh < meshCount_; ++mesh) {
        if (mesh != lastMesh) {
            order.push_back(mesh);
        }
    }
    if (lastMesh >= 0 && lastMesh < meshCount_) {
        order.push_back(lastMesh);
    }
    std::vector<std::size_t> start(slots, 0);
    std::size_t at = 0;
    for (int mesh : order) {
        const auto caster = static_cast<std::size_t>(mesh) * 2;
        const std::size_t count = counts[caster] + counts[caster + 1];
        if (count == 0) {
            continue;
        }
        // Meshes without instances get no batch, so a batch's position in the list is not its mesh
        // index.
        batches_.push_back(InstanceBatch{mesh, at, count, counts[caster]});
        start[caster] = at;
        // With two casters and one non-caster of mesh 0 and one caster of mesh 1, counts is {2, 1,
        // 1, 0}, the batches start at 0 and 3, and start becomes {0, 2, 3, 4}.
        start[caster + 1] = at + counts[caster];
        at += count;
    }
    instances_.resize(at);
    for (const MeshInstance& instance : pending_) {
        // Each write moves its group's cursor on, which keeps the order of addition within the
        // group.
        instances_[start[slotOf(instance)]++] = Pack(instance);
    }
}

void InstanceBatcher::Cull(const Mat4& cameraViewProjection, const Mat4* shadowViewProjection,
                           std::span<const float> meshRadii) {
    const std::array<Vec4, 6> camera = ClipPlanes(cameraViewProjection);
    // Without a shadow pass the camera's planes only fill the variable; the null check below keeps
    // them from being tested as shadow planes.
    const std::array<Vec4, 6> shadow =
        shadowViewProjection != nullptr ? ClipPlanes(*shadowViewProjection) : camera;
    std::vector<InstanceData> kept;
    kept.reserve(instances_.size());
    std::vector<InstanceData> seen;
    std::vector<InstanceBatch> batches;
    for (const InstanceBatch& batch : batches_) {
        const auto mesh = static_cast<std::size_t>(batch.mesh);
        const float meshRadius = mesh < meshRadii.size() ? meshRadii[mesh] : 0.0f;
        InstanceBatch out{batch.mesh, kept.size(), 0, 0, 0};
        seen.clear();
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const InstanceData& data = instances_[i];
            const Mat4 model = glm::make_mat4(data.model);
            // The lengths of the first three columns are the axis scales. Taking the largest keeps
            // a stretched mesh inside its sphere: radius 0.5 under scales (1, 4, 2) gives 2.
            const float scale = std::max(
                {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            const Vec3 centre(model[3]);
            const float radius = meshRadius * scale;
            const bool caster = i < batch.first + batch.casterCount;
            const bool inView = Touches(camera, centre, radius);
            // Casters seen only by the light go straight to kept, while visible instances wait in
            // seen. Appending seen afterwards yields the order the batch promises: shadow-only
            // casters, visible casters, then visible non-casters.
            if (caster && shadowViewProjection != nullptr && !inView && Touches(shadow, centre, radius)) {
                kept.push_back(data);
                ++out.shadowOnlyCount;
                ++out.casterCount;
            } else if (inView) {
                seen.push_back(data);
                if (caster) {
                    ++out.casterCount;
                }
            }
        }
        kept.insert(kept.end(), seen.begin(), seen.end());
        out.count = kept.size() - out.first;
        if (out.count > 0) {
            batches.push_back(out);
        }
    }
    instances_ = std::move(kept);
    batches_ = std::move(batches);
}

}  // namespace engine
