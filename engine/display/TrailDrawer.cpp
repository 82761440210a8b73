/*
 * Streams the frame's trail mesh to the GPU and draws it as one indexed triangle list. Initialize
 * builds the program and records the vertex layout in a vertex array; Draw then refills both
 * buffers, draws and adds to the stats. Blend and depth state are not touched here, so the caller
 * sets them before Draw.
 */
#include "engine/display/TrailDrawer.h"

#include "engine/display/BufferOffset.h"
#include "engine/display/ShaderSources.h"

namespace engine {

TrailDrawer::~TrailDrawer() {
    Release();
}

void TrailDrawer::Release() {
    program_.Release();
    // The three objects are generated together, so the vertex array's name stands for all of them.
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    }
}

bool TrailDrawer::Initialize(std::string* error) {
    if (!program_.Build("trail", ShaderSources::TrailVertex(), ShaderSources::TrailFragment(), error)) {
        return false;
    }
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(TrailVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(TrailVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(TrailVertex, color)));
    // The vertex array remembers this binding, so Draw need not repeat it; the GL_ARRAY_BUFFER
    // binding is not remembered that way.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    return true;
}

void TrailDrawer::Draw(const TrailMeshBuilder& mesh, std::size_t ribbons, const Mat4& viewProjection,
                       RenderStats& stats) {
    // Also covers a drawer that was never initialized or was released.
    if (mesh.Indices().empty() || vertexArray_ == 0) {
        return;
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto vertexBytes = static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(TrailVertex));
    // Fresh storage each time lets the mesh change size freely and spares waiting for a draw that
    // still uses the old data.
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, mesh.Vertices().data(), GL_STREAM_DRAW);
    const auto indexBytes = static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh.Indices().data(), GL_STREAM_DRAW);
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.instances += ribbons;
    // Three indices make a triangle: 12 indices count as 4.
    stats.triangles += mesh.Indices().size() / 3;
}

}  // namespace engine
