#pragma once
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/display/GpuMesh.h"
#include "engine/display/ParticleDrawer.h"
#include "engine/display/RenderStats.h"
#include "engine/display/ShaderProgram.h"
#include "engine/display/ShadowMap.h"
#include "engine/display/TrailDrawer.h"
#include "engine/render/BillboardBatcher.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TrailMeshBuilder.h"

namespace engine {

class World;

// Draws a world's 3D scene from Camera::Main(): the shadow pass of the directional light, the
// lit meshes, then blob shadows, particles and trails. All meshes together cost one call per
// pass (FrameGeometry), blob shadows, particles and trails one call each. Needs a current GL 3.3 core context
// from Initialize to Shutdown.
class Renderer {
public:
    // The map covers the view up to the light's shadowDistance; on a software rasterizer each
    // doubling of its side costs about a millisecond a frame (filling it, waiting for it), and
    // with the hardware's 2 x 2 filter 512 texels still give clean edges at the game camera.
    static constexpr int kShadowMapSize = 512;

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds programs and buffers; on failure logs what failed (a shader's compile log, for one)
    // and returns false, and Render then only clears the screen.
    bool Initialize();
    // Draws into the bound default framebuffer, `viewportPixels` in size. `whileShadowsFill`,
    // when given, is called once per frame: after the shadow pass has been handed to the driver
    // and before the lit pass, which has to wait for the shadow map (on a software rasterizer
    // the main thread would otherwise sit idle meanwhile).
    void Render(const World& world, Vec2 viewportPixels, const std::function<void()>& whileShadowsFill = {});
    // Clears the window's framebuffer to the sky colour: all that Render draws without a camera.
    void Clear(Vec2 viewportPixels) const;
    RenderStats LastFrameStats() const { return stats_; }
    // Frees the GL objects; call it while the context is still current (the destructor does
    // too, and then finds nothing left to free).
    void Shutdown();

    // The colour behind everything (the sky).
    void SetClearColor(Color color) { clearColor_ = color; }

private:
    struct Lighting {
        Vec3 direction{0.0f, -1.0f, 0.0f};
        Vec3 color{0.0f};
        Vec3 ambient{0.5f};
        bool shadows = false;
        Mat4 shadowViewProjection{1.0f};
        float texelSize = 0.0f;
    };
    void DrawScene(const World& world, Vec2 viewportPixels, const std::function<void()>& whileShadowsFill);
    Lighting PrepareLighting(const Mat4& view, const Mat4& projection) const;
    void DrawShadowPass(const Lighting& lighting);
    void DrawMeshes(const Lighting& lighting, const Mat4& viewProjection);
    void DrawBlobShadows(const Mat4& viewProjection);
    void DrawEffects(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraRight, Vec3 cameraUp);

    bool ready_ = false;
    bool warnedNoCamera_ = false;
    Color clearColor_{0.55f, 0.74f, 0.90f, 1.0f};
    RenderStats stats_;
    RenderScene scene_;
    BillboardBatcher billboards_;
    TrailMeshBuilder trails_;
    ShaderProgram litShadowedProgram_;
    ShaderProgram litPlainProgram_;
    ShaderProgram depthProgram_;
    ParticleDrawer particleDrawer_;
    TrailDrawer trailDrawer_;
    FrameGeometry geometry_;
    GpuMesh litMesh_;
    GpuMesh depthMesh_;
    ShadowMap shadowMap_;
    bool shadowMapReady_ = false;
};

}  // namespace engine
