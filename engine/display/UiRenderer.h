#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class ShaderProgram;
class UiDrawBuilder;
class World;

// Draws the UI of a world over the current framebuffer with OpenGL 3.3 core (libepoxy): one
// atlas texture, a shader that samples it and one for untextured shapes, one vertex and index
// buffer, a scissor per draw command.
// Initialize after the GL context exists and Shutdown before it goes; without a context
// (headless) the renderer is never made.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // False (with a log line) when the GL objects cannot be made.
    bool Initialize();
    // Builds and draws the frame; viewportPixels is the framebuffer size.
    void Render(World& world, Vec2 viewportPixels);
    // The two halves of Render: the geometry on the CPU (no GL), then its drawing. Building
    // while the GPU (or a software rasterizer's threads) is busy hides its cost.
    void Build(World& world, Vec2 viewportPixels);
    void DrawBuilt(Vec2 viewportPixels);
    int LastDrawCalls() const { return lastDrawCalls_; }
    void Shutdown();

    UiDrawBuilder& Builder() { return *builder_; }

private:
    void UploadAtlas();

    std::unique_ptr<UiDrawBuilder> builder_;
    bool initialized_ = false;
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<ShaderProgram> solidProgram_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    unsigned texture_ = 0;
    int uploadedGeneration_ = -1;
    int lastDrawCalls_ = 0;
    // A built frame not drawn yet.
    bool built_ = false;
};

}  // namespace engine
