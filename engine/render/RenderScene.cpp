/*
 * Walks the active object tree depth first and sorts what it finds into per-frame lists of mesh
 * instances, blob shadows, particle systems, trails, cameras and one light. Each Visit composes
 * its object's world transform from its parent's and hands it to the children. Collect must run
 * before CullMeshes, which works on the instances that Collect added. Particle systems, trails,
 * cameras and the light are kept as raw pointers, so the results must not outlive those
 * components.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

namespace {
// The mesh slot a primitive drawn at a world scale takes: coarse when it is small and curved.
int SlotOf(int primitive, Vec3 scale) {
    // Worked out once, on the first call. A shape whose coarse mesh saves no triangles counts as
    // not curved and keeps its fine slot at any size.
    static const std::array<bool, PrimitiveMeshes::kCount> curved = [] {
        std::array<bool, PrimitiveMeshes::kCount> fewer{};
        for (int i = 0; i < PrimitiveMeshes::kCount; ++i) {
            fewer[static_cast<std::size_t>(i)] =
                PrimitiveMeshes::GetCoarse(i).TriangleCount() < PrimitiveMeshes::Get(i).TriangleCount();
        }
        return fewer;
    }();
    const auto index = static_cast<std::size_t>(primitive);
    // The largest axis scale bounds the drawn radius, and the absolute value keeps mirrored scales
    // from shrinking it. A Sphere (index 1, radius 0.5) at scale 0.6 gives 0.3, under 0.35, so it
    // takes slot 1 + 6 = 7.
    const float radius =
        PrimitiveMeshes::Radii()[index] * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return curved[index] && radius < RenderScene::kCoarseRadius ? primitive + PrimitiveMeshes::kCount
                                                                : primitive;
}
}  // namespace

RenderScene::RenderScene() : meshes_(kMeshSlots) {}

void RenderScene::Collect(const World& world) {
    meshes_.Clear();
    mainCamera_ = nullptr;
    firstCamera_ = nullptr;
    light_ = nullptr;
    particleSystems_.clear();
    trails_.clear();
    blobShadows_.Clear();
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        Visit(world.Root(i), Vec3(0.0f), IdentityQuat(), Vec3(1.0f));
    }
    // Has to follow the walk, once every instance has been added.
    meshes_.Build(PrimitiveMeshes::IndexOf("Plane"));
}

void RenderScene::CullMeshes(const Mat4& cameraViewProjection, const Mat4* shadowViewProjection) {
    // A coarse mesh has its fine one's vertices' reach: the same rings on the same sphere.
    static const std::array<float, kMeshSlots> radii = [] {
        std::array<float, kMeshSlots> r{};
        for (int slot = 0; slot < kMeshSlots; ++slot) {
            // Both details of a primitive share one radius: slot 7 maps to 7 % 6 = 1, the
            // Sphere's.
            r[static_cast<std::size_t>(slot)] =
                PrimitiveMeshes::Radii()[static_cast<std::size_t>(PrimitiveOf(slot))];
        }
        return r;
    }();
    meshes_.Cull(cameraViewProjection, shadowViewProjection, radii);
}

void RenderScene::Visit(const SceneObject& object, Vec3 parentPosition, Quat parentRotation,
                        Vec3 parentScale) {
    // Returning before the child loop drops the whole subtree, so active children of an inactive
    // parent are not drawn.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    // The same composition as Transform's world values, done once per object on the way down.
    const Transform& transform = object.GetTransform();
    // A local offset of (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 lands at
    // (12, 0, 0).
    const Vec3 position = parentPosition + parentRotation * (parentScale * transform.LocalPosition());
    // Normalizing at each level stops rounding error from building up down a deep hierarchy.
    const Quat rotation = glm::normalize(parentRotation * transform.LocalRotation());
    const Vec3 scale = parentScale * transform.LocalScale();

    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        Component* c = component.get();
        if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
            const int primitive = renderer->MeshIndex();
            // SlotOf casts the index to an unsigned type, so a negative one would read far outside
            // its arrays.
            if (primitive >= 0) {
                const int mesh = SlotOf(primitive, scale);
                const Mat4 model =
                    glm::scale(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
                meshes_.Add(MeshInstance{mesh, model, renderer->color, renderer->castShadows,
                                         renderer->receiveShadows});
            }
        } else if (auto* blob = dynamic_cast<BlobShadow*>(c)) {
            const Vec3 centre(position.x, blob->onGround ? blob->groundHeight : position.y, position.z);
            // The disc is round, so the wider horizontal scale sets its size; height scale has no
            // effect.
            const float size = blob->size * std::max(std::abs(scale.x), std::abs(scale.z));
            blobShadows_.Add(centre, size, Color{0.0f, 0.0f, 0.0f, std::min(blob->opacity, 1.0f)});
        } else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
            if (system->ParticleCount() > 0) {
                particleSystems_.push_back(system);
            }
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(c)) {
            // A ribbon needs two points to form a segment.
            if (trail->Points().size() >= 2) {
                trails_.push_back(trail);
            }
        } else if (auto* camera = dynamic_cast<Camera*>(c)) {
            if (firstCamera_ == nullptr) {
                firstCamera_ = camera;
            }
            // Tracked apart from firstCamera_ because a tagged camera may turn up later in the
            // walk and must still win.
            if (mainCamera_ == nullptr && object.CompareTag(Camera::kMainTag)) {
                mainCamera_ = camera;
            }
        } else if (auto* light = dynamic_cast<DirectionalLight*>(c)) {
            if (light_ == nullptr) {
                light_ = light;
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i), position, rotation, scale);
    }
}

}  // namespace engine
