#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// Triangles handed to GL anew every frame: one vertex array over a vertex and an index buffer,
// whose storage is orphaned on each upload so that the driver may still be drawing last
// frame's. Needs a current GL context.
class GpuMesh {
public:
    // One vertex attribute: where the shader reads it and how it lies in a vertex.
    struct Attribute {
        GLuint location = 0;
        GLint components = 3;
        GLenum type = GL_FLOAT;
        GLboolean normalized = GL_FALSE;
        std::size_t offset = 0;
    };

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Create(std::initializer_list<Attribute> attributes, std::size_t vertexBytes);
    void Release();
    void Upload(const void* vertices, std::size_t vertexCount, const std::vector<std::uint32_t>& indices);
    // Draws what was uploaded last; nothing when that was empty.
    void Draw() const;
    // Draws `count` of the uploaded indices from index `first` on (clamped to what there is).
    void Draw(std::size_t first, std::size_t count) const;
    std::size_t TriangleCount() const { return static_cast<std::size_t>(indexCount_) / 3; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t vertexBytes_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace engine
