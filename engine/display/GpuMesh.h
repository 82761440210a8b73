#pragma once
#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/Mesh.h"

namespace engine {

// A primitive mesh in GL buffers, twice: flat-shaded (positions and face normals) for the lit
// pass, and a coarser version welded (shared positions only) for the depth pass, whose cost is
// mostly vertices and triangles.
// Both vertex arrays also read per-instance data (InstanceData) from a shared instance buffer.
// Needs a current GL context.
class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Upload(const Mesh& mesh, const Mesh& depthMesh, GLuint instanceBuffer);
    void Release();
    // Draws `count` instances starting at instance `first` of the instance buffer.
    void DrawInstances(std::size_t first, std::size_t count) const;
    void DrawDepthInstances(std::size_t first, std::size_t count) const;
    std::size_t TriangleCount() const { return static_cast<std::size_t>(lit_.indexCount) / 3; }
    std::size_t DepthTriangleCount() const { return static_cast<std::size_t>(depth_.indexCount) / 3; }

private:
    struct Arrays {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    static void ReleaseArrays(Arrays& arrays);
    void Draw(const Arrays& arrays, bool withShading, std::size_t first, std::size_t count) const;

    Arrays lit_;
    Arrays depth_;
    GLuint instanceBuffer_ = 0;
};

}  // namespace engine
