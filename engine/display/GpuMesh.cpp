/*
 * Keeps one indexed triangle mesh in GL and refills it on demand. Create makes the objects and
 * records the vertex layout, Upload replaces the contents, and Draw issues the indices.
 * indexCount_ links them: it is nonzero only after an Upload that had something to send.
 */
#include "engine/display/GpuMesh.h"

#include <algorithm>

#include "engine/display/BufferOffset.h"

namespace engine {

GpuMesh::~GpuMesh() {
    Release();
}

void GpuMesh::Release() {
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
        vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    }
    indexCount_ = 0;
}

void GpuMesh::Create(std::initializer_list<Attribute> attributes, std::size_t vertexBytes) {
    Release();
    vertexBytes_ = vertexBytes;
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const Attribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, attribute.type, attribute.normalized,
                              static_cast<GLsizei>(vertexBytes), BufferOffset(attribute.offset));
    }
    // The vertex array records this binding, so it must be made while the array is bound; Upload
    // and Draw then need not bind the index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

void GpuMesh::Upload(const void* vertices, std::size_t vertexCount,
                     const std::vector<std::uint32_t>& indices) {
    // Cleared first, so an upload that returns early leaves Draw nothing from the previous one.
    indexCount_ = 0;
    if (vertexArray_ == 0 || vertexCount == 0 || indices.empty()) {
        return;
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(vertexCount * vertexBytes_);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
    const auto indexBytes = static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices.data());
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(indices.size());
}

void GpuMesh::Draw() const {
    Draw(0, static_cast<std::size_t>(indexCount_));
}

void GpuMesh::Draw(std::size_t first, std::size_t count) const {
    const auto total = static_cast<std::size_t>(indexCount_);
    // first is clamped before the subtraction, which therefore cannot wrap below zero. With 30
    // indices, a request for 12 from 24 draws 6, and one starting at 40 draws none.
    first = std::min(first, total);
    count = std::min(count, total - first);
    if (count == 0) {
        return;
    }
    glBindVertexArray(vertexArray_);
    // GL wants the start in bytes: index 24 lies at byte 96.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   BufferOffset(first * sizeof(std::uint32_t)));
}

}  // namespace engine
