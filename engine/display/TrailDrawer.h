#pragma once
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/display/RenderStats.h"
#include "engine/display/ShaderProgram.h"
#include "engine/render/TrailMeshBuilder.h"

namespace engine {

// Draws every trail ribbon of a frame in one call, blended over the scene.
class TrailDrawer {
public:
    TrailDrawer() = default;
    ~TrailDrawer();
    TrailDrawer(const TrailDrawer&) = delete;
    TrailDrawer& operator=(const TrailDrawer&) = delete;

    bool Initialize(std::string* error);
    void Release();
    // `ribbons` is how many trails the mesh holds, for the stats.
    void Draw(const TrailMeshBuilder& mesh, std::size_t ribbons, const Mat4& viewProjection,
              RenderStats& stats);

private:
    ShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
};

}  // namespace engine
