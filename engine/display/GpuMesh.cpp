#include "engine/display/GpuMesh.h"

#include <vector>

#include "engine/display/BufferOffset.h"
#include "engine/render/InstanceBatcher.h"

namespace engine {

namespace {

constexpr GLuint kFirstModelColumn = 2;
constexpr GLuint kColor = 6;
constexpr GLuint kParams = 7;

// GL 3.3 has no base-instance draws: the instance attributes are pointed at the range instead.
void PointInstanceAttributes(std::size_t first, bool withShading) {
    const std::size_t base = first * sizeof(InstanceData);
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kFirstModelColumn + column, 4, GL_FLOAT, GL_FALSE, stride,
            BufferOffset(base + offsetof(InstanceData, model) + column * 4 * sizeof(float)));
    }
    if (withShading) {
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(InstanceData, params)));
    }
}

void EnableInstanceAttributes(bool withShading) {
    const GLuint last = withShading ? kParams : kFirstModelColumn + 3;
    for (GLuint location = kFirstModelColumn; location <= last; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    PointInstanceAttributes(0, withShading);
}
}  // namespace

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::ReleaseArrays(Arrays& arrays) {
    if (arrays.vertexArray != 0) {
        glDeleteVertexArrays(1, &arrays.vertexArray);
        glDeleteBuffers(1, &arrays.vertexBuffer);
        glDeleteBuffers(1, &arrays.indexBuffer);
        arrays = Arrays{};
    }
}

void GpuMesh::Release() {
    ReleaseArrays(lit_);
    ReleaseArrays(depth_);
}

void GpuMesh::Upload(const Mesh& mesh, const Mesh& depthMesh, GLuint instanceBuffer) {
    Release();
    instanceBuffer_ = instanceBuffer;

    std::vector<float> shaded;
    shaded.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = mesh.normals[i];
        shaded.insert(shaded.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    const Mesh welded = depthMesh.Welded();
    std::vector<float> bare;
    bare.reserve(welded.positions.size() * 3);
    for (const Vec3& p : welded.positions) {
        bare.insert(bare.end(), {p.x, p.y, p.z});
    }

    auto build = [&](Arrays& arrays, const std::vector<float>& vertices,
                     const std::vector<std::uint32_t>& indices, bool withShading) {
        glGenVertexArrays(1, &arrays.vertexArray);
        glGenBuffers(1, &arrays.vertexBuffer);
        glGenBuffers(1, &arrays.indexBuffer);
        glBindVertexArray(arrays.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, arrays.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>((withShading ? 6 : 3) * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(0));
        if (withShading) {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(3 * sizeof(float)));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, arrays.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        arrays.indexCount = static_cast<GLsizei>(indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        EnableInstanceAttributes(withShading);
        glBindVertexArray(0);
    };
    build(lit_, shaded, mesh.indices, true);
    build(depth_, bare, welded.indices, false);
}

void GpuMesh::Draw(const Arrays& arrays, bool withShading, std::size_t first, std::size_t count) const {
    if (count == 0 || arrays.vertexArray == 0) {
        return;
    }
    glBindVertexArray(arrays.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstanceAttributes(first, withShading);
    glDrawElementsInstanced(GL_TRIANGLES, arrays.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
}

void GpuMesh::DrawInstances(std::size_t first, std::size_t count) const {
    Draw(lit_, true, first, count);
}

void GpuMesh::DrawDepthInstances(std::size_t first, std::size_t count) const {
    Draw(depth_, false, first, count);
}

}  // namespace engine
