#include "engine/display/Renderer.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/display/ShaderSources.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ShadowFrustum.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// From the shadow map's clip space ([-1, 1]) to its texture coordinates and depth ([0, 1]).
const Mat4 kClipToTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
// Depth bias of the shadow pass: mostly by slope, so steep faces get more.
constexpr float kSlopeBias = 1.6f;
constexpr float kConstantBias = 2.0f;
// Normal offset of the shadow lookup, in shadow-map texels.
constexpr float kNormalOffsetTexels = 1.2f;

Vec3 Rgb(Color c) {
    return Vec3(c.r, c.g, c.b);
}
}  // namespace

Renderer::~Renderer() {
    Shutdown();
}

bool Renderer::Initialize() {
    Shutdown();
    std::string error;
    const bool built = litShadowedProgram_.Build("shadowed mesh", ShaderSources::LitVertex(),
                                                 ShaderSources::LitFragment(true).c_str(), &error) &&
                       litPlainProgram_.Build("mesh", ShaderSources::LitVertex(),
                                              ShaderSources::LitFragment(false).c_str(), &error) &&
                       depthProgram_.Build("shadow depth", ShaderSources::DepthVertex(),
                                           ShaderSources::DepthFragment(), &error) &&
                       particleDrawer_.Initialize(&error) && trailDrawer_.Initialize(&error);
    if (!built) {
        Log::Error("The renderer cannot start: " + error);
        Shutdown();
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
    for (int slot = 0; slot < RenderScene::kMeshSlots; ++slot) {
        const int primitive = RenderScene::PrimitiveOf(slot);
        const Mesh& coarse = PrimitiveMeshes::GetCoarse(primitive);
        meshes_[static_cast<std::size_t>(slot)].Upload(
            RenderScene::IsCoarse(slot) ? coarse : PrimitiveMeshes::Get(primitive), coarse, instanceBuffer_);
    }
    shadowMapReady_ = shadowMap_.Create(kShadowMapSize);
    if (!shadowMapReady_) {
        Log::Warning("The renderer cannot make its shadow map; drawing without shadows");
    }
    litShadowedProgram_.Use();
    litShadowedProgram_.Set("uShadowMap", 0);
    ready_ = true;
    return true;
}

void Renderer::Shutdown() {
    // Each part lets go only of what it made, so this is safe before Initialize too.
    for (GpuMesh& mesh : meshes_) {
        mesh.Release();
    }
    if (instanceBuffer_ != 0) {
        glDeleteBuffers(1, &instanceBuffer_);
        instanceBuffer_ = 0;
    }
    shadowMap_.Release();
    shadowMapReady_ = false;
    litShadowedProgram_.Release();
    litPlainProgram_.Release();
    depthProgram_.Release();
    particleDrawer_.Release();
    trailDrawer_.Release();
    ready_ = false;
}

void Renderer::Clear(Vec2 viewportPixels) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(viewportPixels.x), static_cast<GLsizei>(viewportPixels.y));
    glDepthMask(GL_TRUE);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Render(const World& world, Vec2 viewportPixels,
                      const std::function<void()>& whileShadowsFill) {
    stats_ = RenderStats{};
    bool called = false;
    const auto callOnce = [&] {
        if (!called && whileShadowsFill) {
            called = true;
            whileShadowsFill();
        }
    };
    DrawScene(world, viewportPixels, callOnce);
    callOnce();
}

void Renderer::DrawScene(const World& world, Vec2 viewportPixels,
                         const std::function<void()>& whileShadowsFill) {
    const auto width = static_cast<GLsizei>(viewportPixels.x);
    const auto height = static_cast<GLsizei>(viewportPixels.y);
    Clear(viewportPixels);
    if (!ready_ || width <= 0 || height <= 0) {
        return;
    }
    scene_.Collect(world);
    Camera* camera = scene_.MainCamera();
    if (camera == nullptr) {
        if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            Log::Warning("The scene has no enabled Camera: nothing but the sky is drawn");
        }
        return;
    }
    warnedNoCamera_ = false;

    const Mat4 view = camera->ViewMatrix();
    Mat4 projection = camera->ProjectionMatrix();
    // The camera's aspect follows the screen size in Input; the viewport is what counts here.
    const float viewportAspect = viewportPixels.x / viewportPixels.y;
    projection[0][0] *= camera->Aspect() / viewportAspect;
    const Mat4 viewProjection = projection * view;
    const Transform& eye = camera->GetTransform();

    const Lighting lighting = PrepareLighting(view, projection);
    scene_.CullMeshes(viewProjection, lighting.shadows ? &lighting.shadowViewProjection : nullptr);
    UploadInstances();
    if (lighting.shadows) {
        DrawShadowPass(lighting);
        // Hand the shadow map to the driver to fill while the caller does its own work.
        glFlush();
        whileShadowsFill();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    DrawMeshes(lighting, viewProjection, eye.Position());
    DrawBlobShadows(viewProjection);
    DrawEffects(viewProjection, eye.Position(), eye.Right(), eye.Up());
    glBindVertexArray(0);
    // Hand the scene to the driver now: a software rasterizer then fills it on its own threads
    // while the overlays are built and submitted, instead of all of it at the swap.
    glFlush();
}

void Renderer::UploadInstances() {
    const auto& instances = scene_.Meshes().Instances();
    if (instances.empty()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
    // Orphaning the old storage lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

Renderer::Lighting Renderer::PrepareLighting(const Mat4& view, const Mat4& projection) const {
    Lighting lighting;
    const DirectionalLight* light = scene_.Light();
    if (light == nullptr) {
        return lighting;
    }
    lighting.direction = light->Direction();
    const float intensity = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 0.0f;
    lighting.color = Rgb(light->color) * intensity;
    lighting.ambient = Rgb(light->ambientColor);
    bool anyCaster = false;
    for (const InstanceBatch& batch : scene_.Meshes().Batches()) {
        anyCaster = anyCaster || batch.casterCount > 0;
    }
    if (!light->shadows || !shadowMapReady_ || !anyCaster) {
        return lighting;
    }
    const ShadowFrustum::Fit fit =
        ShadowFrustum::FitView(view, projection, lighting.direction, light->shadowDistance,
                               light->shadowFloor, light->shadowCeiling, shadowMap_.Size());
    if (fit.empty) {
        return lighting;
    }
    lighting.shadows = true;
    lighting.shadowViewProjection = fit.viewProjection;
    lighting.texelSize = fit.texelSize;
    return lighting;
}

void Renderer::DrawShadowPass(const Lighting& lighting) {
    shadowMap_.BeginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only faces turned to the light cast (every mesh but the plane is closed): half the
    // triangles to set up, and the normal offset keeps their own lit side free of acne. The
    // light's view has no mirror, so outward faces wind counter-clockwise there.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    depthProgram_.Use();
    depthProgram_.Set("uLightViewProjection", lighting.shadowViewProjection);
    for (const InstanceBatch& batch : scene_.Meshes().Batches()) {
        if (batch.casterCount == 0) {
            continue;
        }
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(batch.mesh)];
        mesh.DrawDepthInstances(batch.first, batch.casterCount);
        ++stats_.drawCalls;
        stats_.triangles += mesh.DepthTriangleCount() * batch.casterCount;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawMeshes(const Lighting& lighting, const Mat4& viewProjection, Vec3 cameraPosition) {
    const auto& batches = scene_.Meshes().Batches();
    if (batches.empty()) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Outward faces wind clockwise on screen: the view flips the camera's +Z into GL's -Z.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const ShaderProgram& program = lighting.shadows ? litShadowedProgram_ : litPlainProgram_;
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uCameraPosition", cameraPosition);
    program.Set("uLightDirection", lighting.direction);
    program.Set("uLightColor", lighting.color);
    program.Set("uAmbient", lighting.ambient);
    program.Set("uShadowMatrix", kClipToTexture * lighting.shadowViewProjection);
    program.Set("uNormalOffset", lighting.texelSize * kNormalOffsetTexels);
    if (lighting.shadows) {
        shadowMap_.BindTexture(GL_TEXTURE0);
    }
    for (const InstanceBatch& batch : batches) {
        const std::size_t seen = batch.count - batch.shadowOnlyCount;
        if (seen == 0) {
            continue;
        }
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(batch.mesh)];
        mesh.DrawInstances(batch.first + batch.shadowOnlyCount, seen);
        ++stats_.drawCalls;
        stats_.instances += seen;
        stats_.triangles += mesh.TriangleCount() * seen;
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawBlobShadows(const Mat4& viewProjection) {
    if (scene_.BlobShadows().Billboards().empty()) {
        return;
    }
    // Soft dots like the particles', lying flat in XZ; the offset pulls them in front of the
    // ground they lie on, and the scene's depth hides them under what stands on them.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    particleDrawer_.Draw(scene_.BlobShadows(), viewProjection, Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f),
                         stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawEffects(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraRight, Vec3 cameraUp) {
    billboards_.Clear();
    for (const ParticleSystem* system : scene_.ParticleSystems()) {
        billboards_.Add(*system);
    }
    trails_.Clear();
    for (const TrailRenderer* trail : scene_.Trails()) {
        const TrailStyle style{trail->time, trail->startWidth, trail->endWidth, trail->startColor,
                               trail->endColor};
        trails_.Add(trail->Points(), style, cameraPosition);
    }
    if (billboards_.Billboards().empty() && trails_.Indices().empty()) {
        return;
    }
    // Blended over the opaque scene: tested against its depth, never written into it.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    trailDrawer_.Draw(trails_, scene_.Trails().size(), viewProjection, stats_);
    particleDrawer_.Draw(billboards_, viewProjection, cameraRight, cameraUp, stats_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
