#include "engine/render/InstanceBatcher.h"

#include <glm/gtc/type_ptr.hpp>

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
}  // namespace

void InstanceBatcher::Add(const MeshInstance& instance) {
    if (instance.mesh < 0 || instance.mesh >= meshCount_) {
        return;
    }
    pending_.push_back(instance);
}

void InstanceBatcher::Build(int lastMesh) {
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
        batches_.push_back(InstanceBatch{mesh, at, count, counts[caster]});
        start[caster] = at;
        start[caster + 1] = at + counts[caster];
        at += count;
    }
    instances_.resize(at);
    for (const MeshInstance& instance : pending_) {
        instances_[start[slotOf(instance)]++] = Pack(instance);
    }
}

}  // namespace engine
