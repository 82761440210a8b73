#include "engine/display/Renderer.h"

#include <algorithm>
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
    litMesh_.Create({{0, 3, GL_FLOAT, GL_FALSE, offsetof(LitVertex, position)},
                     {1, 3, GL_FLOAT, GL_FALSE, offsetof(LitVertex, shadowPoint)},
                     {2, 4, GL_UNSIGNED_SHORT, GL_TRUE, offsetof(LitVertex, ambient)},
                     {3, 4, GL_UNSIGNED_SHORT, GL_TRUE, offsetof(LitVertex, sun)}},
                    sizeof(LitVertex));
    depthMesh_.Create({{0, 3, GL_FLOAT, GL_FALSE, 0}}, 3 * sizeof(float));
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
    litMesh_.Release();
    depthMesh_.Release();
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
    // Hand the scene to the driver now: a software rasterizer then fills it on its own threads
    // while the overlays are built and submitted, instead of all of it at the swap.
    glFlush();
}

void Renderer::DrawScene(const World& world, Vec2 viewportPixels,
                         const std::function<void()>& whileShadowsFill) {
    const auto width = static_cast<GLsizei>(viewportPixels.x);
    const auto height = static_cast<GLsizei>(viewportPixels.y);
    if (!ready_ || width <= 0 || height <= 0) {
        Clear(viewportPixels);
        return;
    }
    scene_.Collect(world);
    Camera* camera = scene_.MainCamera();
    if (camera == nullptr) {
        if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            Log::Warning("The scene has no enabled Camera: nothing but the sky is drawn");
        }
        Clear(viewportPixels);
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
    FrameLighting faceLighting;
    faceLighting.cameraPosition = eye.Position();
    faceLighting.lightDirection = lighting.direction;
    faceLighting.lightColor = lighting.color;
    faceLighting.ambient = lighting.ambient;
    faceLighting.normalOffset = lighting.texelSize * kNormalOffsetTexels;
    geometry_.Build(scene_.Meshes(), faceLighting, lighting.shadows);
    litMesh_.Upload(geometry_.LitVertices().data(), geometry_.LitVertices().size(), geometry_.LitIndices());
    depthMesh_.Upload(geometry_.DepthVertices().data(), geometry_.DepthVertices().size() / 3,
                      geometry_.DepthIndices());
    if (lighting.shadows) {
        DrawShadowPass(lighting);
        // Hand the shadow map to the driver to fill while the caller does its own work.
        glFlush();
        whileShadowsFill();
    }
    // Cleared only now, after the shadow pass: a software rasterizer clears cheaply what it then
    // draws over in the same batch of work, and dearly on its own.
    Clear(viewportPixels);
    DrawMeshes(lighting, viewProjection);
    DrawBlobShadows(viewProjection);
    DrawEffects(viewProjection, eye.Position(), eye.Right(), eye.Up());
    glBindVertexArray(0);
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
    // FrameGeometry keeps only the faces turned to the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    depthProgram_.Use();
    depthProgram_.Set("uLightViewProjection", lighting.shadowViewProjection);
    if (depthMesh_.TriangleCount() > 0) {
        depthMesh_.Draw();
        ++stats_.drawCalls;
        stats_.triangles += depthMesh_.TriangleCount();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawMeshes(const Lighting& lighting, const Mat4& viewProjection) {
    if (litMesh_.TriangleCount() == 0) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // FrameGeometry keeps only the faces turned to the camera.
    glDisable(GL_CULL_FACE);
    // Faces a shadow cannot change skip the shadow lookup (FrameGeometry puts them first).
    const std::size_t unshadowed =
        lighting.shadows ? geometry_.UnshadowedIndexCount() : geometry_.LitIndices().size();
    const std::size_t total = geometry_.LitIndices().size();
    for (const ShaderProgram* program : {&litPlainProgram_, &litShadowedProgram_}) {
        const bool shadowed = program == &litShadowedProgram_;
        const std::size_t first = shadowed ? unshadowed : 0;
        const std::size_t count = shadowed ? total - unshadowed : unshadowed;
        if (count == 0) {
            continue;
        }
        program->Use();
        program->Set("uViewProjection", viewProjection);
        program->Set("uShadowMatrix", kClipToTexture * lighting.shadowViewProjection);
        program->Set("uColorRange", LitVertex::kColorRange);
        if (shadowed) {
            shadowMap_.BindTexture(GL_TEXTURE0);
        }
        litMesh_.Draw(first, count);
        ++stats_.drawCalls;
    }
    for (const InstanceBatch& batch : scene_.Meshes().Batches()) {
        stats_.instances += batch.count - batch.shadowOnlyCount;
    }
    stats_.triangles += litMesh_.TriangleCount();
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
