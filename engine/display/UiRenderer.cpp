/*
 * Turns a world's UI into ImGui-style draw lists and plays them back through GL. Build lets the
 * UiDrawBuilder produce vertices, indices and commands on the CPU and marks a frame as pending;
 * DrawBuilt consumes that mark, refreshes the atlas texture if its generation changed, uploads the
 * geometry and issues one draw per visible command. Two programs share a vertex shader, and each
 * command picks the textured or the solid one. Initialize must have succeeded before either half
 * does anything, and Shutdown returns the object to the uninitialized state.
 */
#include "engine/display/UiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/display/BufferOffset.h"
#include "engine/display/ShaderProgram.h"
#include "engine/services/Log.h"
#include "engine/uidraw/UiAtlas.h"
#include "engine/uidraw/UiDrawBuilder.h"

namespace engine {

namespace {
// Both programs use this stage, so one vertex array serves them; the locations 0, 1 and 2 match
// the attribute pointers in Initialize.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 projection;
out vec2 fragmentUv;
out vec4 fragmentColour;
void main() {
    fragmentUv = uv;
    fragmentColour = colour;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 fragmentUv;
in vec4 fragmentColour;
uniform sampler2D atlas;
out vec4 outColour;
void main() {
    outColour = fragmentColour * texture(atlas, fragmentUv);
}
)";

// Untextured shapes: the vertex colour alone (their texture coordinates name the white texel).
constexpr const char* kSolidFragmentShader = R"(#version 330 core
in vec2 fragmentUv;
in vec4 fragmentColour;
out vec4 outColour;
void main() {
    outColour = fragmentColour;
}
)";

}  // namespace

UiRenderer::UiRenderer()
    : builder_(std::make_unique<UiDrawBuilder>()),
      program_(std::make_unique<ShaderProgram>()),
      solidProgram_(std::make_unique<ShaderProgram>()) {}

// Defined here because the header only forward-declares the types held by unique_ptr. It does not
// delete the buffers, vertex array or texture: that is Shutdown's work.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Initialize() {
    if (initialized_) {
        return true;
    }
    std::string error;
    // The second build runs only if the first succeeded, so error describes the one that failed.
    // Both are released because the first may already exist.
    if (!program_->Build("UI", kVertexShader, kFragmentShader, &error) ||
        !solidProgram_->Build("UI solid", kVertexShader, kSolidFragmentShader, &error)) {
        Log::Error("UI renderer: " + error);
        program_->Release();
        solidProgram_->Release();
        return false;
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          BufferOffset(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          BufferOffset(offsetof(ImDrawVert, uv)));
    // The packed colour is read as four normalized bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          BufferOffset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The new texture has no pixels yet, so the generation of any earlier upload is forgotten.
    uploadedGeneration_ = -1;
    initialized_ = true;
    return true;
}

void UiRenderer::UploadAtlas() {
    const UiAtlas& atlas = builder_->Atlas();
    // The atlas is sent again only when its generation differs from the uploaded one. Without
    // pixels the generation is left unrecorded, so a later frame tries again.
    if (atlas.Generation() == uploadedGeneration_ || atlas.Pixels() == nullptr) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Unpack settings are global GL state, and a row length left by another upload would skew the
    // image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The whole image is specified anew, so the atlas may change size between generations.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.Pixels());
    uploadedGeneration_ = atlas.Generation();
}

void UiRenderer::Render(World& world, Vec2 viewportPixels) {
    Build(world, viewportPixels);
    DrawBuilt(viewportPixels);
}

void UiRenderer::Build(World& world, Vec2 viewportPixels) {
    // Cleared first, so a refused build cannot leave an older frame pending.
    built_ = false;
    // Written as a negated greater-than so that NaN is refused as well as zero and negative sizes.
    if (!initialized_ || !(viewportPixels.x > 0.0f) || !(viewportPixels.y > 0.0f)) {
        return;
    }
    builder_->Build(world, viewportPixels);
    built_ = true;
}

// Pass the same size as to Build, since the clip rectangles and the projection both work in those
// pixels.
void UiRenderer::DrawBuilt(Vec2 viewportPixels) {
    lastDrawCalls_ = 0;
    if (!built_ || !initialized_ || !(viewportPixels.x > 0.0f) || !(viewportPixels.y > 0.0f)) {
        return;
    }
    // A built frame is drawn at most once: a second call without a new Build returns with 0 draw
    // calls.
    built_ = false;
    const ImDrawList& list = builder_->DrawList();
    if (list.VtxBuffer.Size == 0 || list.IdxBuffer.Size == 0) {
        return;
    }
    UploadAtlas();
    const float width = viewportPixels.x;
    const float height = viewportPixels.y;

    // Straight alpha over whatever the scene drew; no depth, both faces. The switches are put
    // back afterwards for the scene renderer.
    const GLboolean hadBlend = glIsEnabled(GL_BLEND);
    const GLboolean hadCull = glIsEnabled(GL_CULL_FACE);
    const GLboolean hadDepth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean hadStencil = glIsEnabled(GL_STENCIL_TEST);
    const GLboolean hadScissor = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1.0 gives 0.5 +
    // 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

    // Framebuffer pixels, y down, to clip space.
    const float projection[16] = {2.0f / width, 0.0f, 0.0f,  0.0f, 0.0f,  -2.0f / height, 0.0f, 0.0f,
                                  0.0f,         0.0f, -1.0f, 0.0f, -1.0f, 1.0f,           0.0f, 1.0f};
    // Uniforms belong to a program, so each one gets the matrix. It is column-major: pixel (0, 0)
    // lands at (-1, 1) and (width, height) at (1, -1).
    solidProgram_->Use();
    glUniformMatrix4fv(solidProgram_->Uniform("projection"), 1, GL_FALSE, projection);
    program_->Use();
    glUniformMatrix4fv(program_->Uniform("projection"), 1, GL_FALSE, projection);
    program_->Set("atlas", 0);
    // The textured program was put in use last, and the loop's tracking has to start from that.
    const ShaderProgram* current = program_.get();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    // This binding is stored in the vertex array, so vao_ has to be bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // ImGui can be configured for 16 or 32 bit indices, and the type follows that setting.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        // Commands with a user callback are skipped, and the callback is not run.
        if (command.ElemCount == 0 || command.UserCallback != nullptr) {
            continue;
        }
        // Clip rectangles hold left, top, right and bottom and may reach outside the viewport.
        // Clamping keeps the scissor sizes from going negative, which GL rejects, and the check
        // below drops what is left with no area.
        const float x0 = std::clamp(command.ClipRect.x, 0.0f, width);
        const float y0 = std::clamp(command.ClipRect.y, 0.0f, height);
        const float x1 = std::clamp(command.ClipRect.z, 0.0f, width);
        const float y1 = std::clamp(command.ClipRect.w, 0.0f, height);
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        // The scissor box is measured from the bottom: with height 1000, a clip from y 100 to 300
        // becomes y 700 with height 200.
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        // Switching only on a change keeps runs of commands of the same kind on one program.
        const ShaderProgram* wanted =
            UiDrawBuilder::IsSolid(command.TextureId) ? solidProgram_.get() : program_.get();
        if (wanted != current) {
            current = wanted;
            current->Use();
        }
        // IdxOffset counts indices, so it is turned into bytes. VtxOffset is added to each index,
        // which lets 16 bit indices reach vertices past 65535.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                                 BufferOffset(command.IdxOffset * sizeof(ImDrawIdx)),
                                 static_cast<GLint>(command.VtxOffset));
        ++lastDrawCalls_;
    }
    // Unbound so that a later index buffer binding elsewhere cannot alter this vertex array.
    glBindVertexArray(0);
    glUseProgram(0);
    const auto restore = [](GLenum capability, GLboolean wasOn) {
        if (wasOn == GL_TRUE) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    };
    restore(GL_BLEND, hadBlend);
    restore(GL_CULL_FACE, hadCull);
    restore(GL_DEPTH_TEST, hadDepth);
    restore(GL_STENCIL_TEST, hadStencil);
    restore(GL_SCISSOR_TEST, hadScissor);
}

// Needs the GL context still current. Releasing the programs here also means their destructors
// have no GL call left to make. A second call does nothing, and Initialize may be called again
// afterwards.
void UiRenderer::Shutdown() {
    if (!initialized_) {
        return;
    }
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    program_->Release();
    solidProgram_->Release();
    texture_ = vbo_ = ibo_ = vao_ = 0;
    uploadedGeneration_ = -1;
    initialized_ = false;
}

}  // namespace engine
