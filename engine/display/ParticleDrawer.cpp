/*
 * Draws a batch of billboards as instances of one shared square. Initialize builds the shader
 * program and a vertex array that reads the corners from a fixed buffer and the billboards' data
 * from a second one; Draw refills the second and issues the call. Blend and depth state are left
 * to the caller, as are the two axes passed in, which lets Renderer use it for particles and for
 * flat blob shadows.
 */
#include "engine/display/ParticleDrawer.h"

#include "engine/display/BufferOffset.h"
#include "engine/display/ShaderSources.h"

namespace engine {

ParticleDrawer::~ParticleDrawer() {
    Release();
}

void ParticleDrawer::Release() {
    program_.Release();
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &cornerBuffer_);
        glDeleteBuffers(1, &instanceBuffer_);
        vertexArray_ = cornerBuffer_ = instanceBuffer_ = 0;
    }
}

// Returns before making any buffer when the shader fails. Old names are overwritten, not freed, so
// Release has to come before a repeated call.
bool ParticleDrawer::Initialize(std::string* error) {
    if (!program_.Build("particle", ShaderSources::BillboardVertex(), ShaderSources::BillboardFragment(),
                        error)) {
        return false;
    }
    // In triangle strip order: corners 0, 1, 2 and then 1, 2, 3 make the two halves of a square of
    // side 1 centred on the origin.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(BillboardData));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(BillboardData, positionSize)));
    // Advances once per billboard instead of once per corner, so all four corners share one
    // record.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(BillboardData, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleDrawer::Draw(const BillboardBatcher& batch, const Mat4& viewProjection, Vec3 cameraRight,
                          Vec3 cameraUp, RenderStats& stats) {
    const auto& billboards = batch.Billboards();
    if (billboards.empty() || vertexArray_ == 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(billboards.size() * sizeof(BillboardData));
    // Takes fresh storage on each call, since Renderer may draw two batches in a frame and the
    // first may still be in use.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, billboards.data());
    program_.Use();
    program_.Set("uViewProjection", viewProjection);
    program_.Set("uCameraRight", cameraRight);
    program_.Set("uCameraUp", cameraUp);
    glBindVertexArray(vertexArray_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
    ++stats.drawCalls;
    stats.instances += billboards.size();
    stats.triangles += billboards.size() * 2;
}

}  // namespace engine
