#include "engine/physics/WorldPose.h"

#include <array>
#include <functional>

#include "engine/core/Transform.h"

namespace engine {

WorldPose WorldPose::Of(const Transform& transform) {
    constexpr std::size_t kMaxDepth = 64;
    std::array<const Transform*, kMaxDepth> chain;  // only the first `depth` entries are read
    std::size_t depth = 0;
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        if (depth == kMaxDepth) {
            // Deeper than any scene needs: let the transform do it, only the fingerprint is ours.
            WorldPose pose;
            pose.position = transform.Position();
            pose.rotation = transform.Rotation();
            pose.scale = transform.LossyScale();
            for (const Transform* p = &transform; p != nullptr; p = p->Parent()) {
                pose.chain = pose.chain * 31u + std::hash<const void*>{}(p);
            }
            return pose;
        }
        chain[depth++] = t;
    }
    WorldPose pose;
    const Transform* root = chain[depth - 1];
    pose.position = root->LocalPosition();
    pose.rotation = root->LocalRotation();
    pose.scale = root->LocalScale();
    pose.chain = std::hash<const void*>{}(root);
    for (std::size_t i = depth - 1; i-- > 0;) {
        const Transform* t = chain[i];
        pose.position = pose.position + pose.rotation * (pose.scale * t->LocalPosition());
        pose.rotation = glm::normalize(pose.rotation * t->LocalRotation());
        pose.scale = pose.scale * t->LocalScale();
        pose.chain = pose.chain * 31u + std::hash<const void*>{}(t);
    }
    return pose;
}

}  // namespace engine
