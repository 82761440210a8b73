#pragma once
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/display/RenderStats.h"
#include "engine/display/ShaderProgram.h"
#include "engine/render/BillboardBatcher.h"

namespace engine {

// Draws every billboard of a frame in one instanced call, blended over the scene.
class ParticleDrawer {
public:
    ParticleDrawer() = default;
    ~ParticleDrawer();
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;

    bool Initialize(std::string* error);
    void Release();
    void Draw(const BillboardBatcher& batch, const Mat4& viewProjection, Vec3 cameraRight, Vec3 cameraUp,
              RenderStats& stats);

private:
    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint cornerBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
};

}  // namespace engine
