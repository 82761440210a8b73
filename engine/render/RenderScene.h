#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BillboardBatcher.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

class Camera;
class DirectionalLight;
class ParticleSystem;
class SceneObject;
class TrailRenderer;
class World;

// What one frame draws, gathered in a single walk over the active hierarchy: the mesh
// instances (with world matrices composed on the way down), the camera, the light, the particle
// systems, the trails and the blob shadows. Touches no GL, so it is tested headless.
class RenderScene {
public:
    // The meshes the instances name: each primitive of PrimitiveMeshes in fine detail, then each
    // in coarse detail. Small curved parts (drawn radius under kCoarseRadius) take the coarse one:
    // from the game camera their last facets are a pixel or two, and every vertex costs.
    static constexpr int kMeshSlots = PrimitiveMeshes::kCount * 2;
    static constexpr float kCoarseRadius = 0.35f;
    static int PrimitiveOf(int slot) { return slot % PrimitiveMeshes::kCount; }
    static bool IsCoarse(int slot) { return slot >= PrimitiveMeshes::kCount; }

    RenderScene();

    void Collect(const World& world);
    // Drops the mesh instances neither the camera nor the shadow map can see (InstanceBatcher::Cull).
    void CullMeshes(const Mat4& cameraViewProjection, const Mat4* shadowViewProjection);

    // As Camera::Main(): the first enabled camera tagged MainCamera, else the first enabled one.
    Camera* MainCamera() const { return mainCamera_ != nullptr ? mainCamera_ : firstCamera_; }
    // The first enabled directional light, or null.
    const DirectionalLight* Light() const { return light_; }
    const InstanceBatcher& Meshes() const { return meshes_; }
    const std::vector<const ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
    const std::vector<const TrailRenderer*>& Trails() const { return trails_; }
    // The blob shadows' discs, as flat billboards: centre on the ground, diameter, black with
    // the disc's opacity.
    const BillboardBatcher& BlobShadows() const { return blobShadows_; }

private:
    void Visit(const SceneObject& object, Vec3 parentPosition, Quat parentRotation, Vec3 parentScale);

    InstanceBatcher meshes_;
    Camera* mainCamera_ = nullptr;
    Camera* firstCamera_ = nullptr;
    const DirectionalLight* light_ = nullptr;
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<const TrailRenderer*> trails_;
    BillboardBatcher blobShadows_;
};

}  // namespace engine
