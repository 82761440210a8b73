#include "engine/physics/WorldPose.h"

#include <functional>

#include "engine/core/Transform.h"

namespace engine {

WorldPose WorldPose::Of(const Transform& transform) {
    // The transform keeps its world pose between changes; only the fingerprint walks the chain.
    WorldPose pose;
    pose.position = transform.Position();
    pose.rotation = transform.Rotation();
    pose.scale = transform.LossyScale();
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        pose.chain = pose.chain * 31u + std::hash<const void*>{}(t);
    }
    return pose;
}

}  // namespace engine
