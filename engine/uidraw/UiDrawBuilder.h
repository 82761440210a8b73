#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

struct ImDrawList;
struct ImDrawListSharedData;

namespace engine {

class Graphic;
class UiAtlas;
class World;

// Builds a frame of UI geometry with Dear ImGui's draw list, without any GL: the renderer
// uploads it, tests read it. Only draw lists are used (no widgets), so no global ImGui context
// is made: the builder owns the draw list's shared data and one texture atlas (fonts and
// sprites), so the whole UI shares one texture and one clip rect and merges into few draw
// commands. Large shapes without a sprite go into commands of their own (IsSolid): they need
// no texture, and on a software rasterizer the filtered lookup is most of a pixel's cost, so a
// screen-wide shade would otherwise cost as much as the 3D scene under it.
//
// Coordinates of the output are framebuffer pixels with the origin at the top left (ImGui's).
// World-space canvases come first, far to near, those behind the camera left out; then the
// screen-space canvases by sortingOrder, overlay ones last.
class UiDrawBuilder {
public:
    // No text is drawn smaller than this many framebuffer pixels (its font size, a line's
    // height), so that a small window keeps the smallest texts legible.
    static constexpr float kMinTextPixels = 12.0f;
    // From this many framebuffer pixels on, a shape without a sprite is worth a draw command
    // of its own (two more calls at most): smaller ones stay in the textured run around them.
    static constexpr float kSolidCommandPixels = 256.0f * 256.0f;

    UiDrawBuilder();
    ~UiDrawBuilder();
    UiDrawBuilder(const UiDrawBuilder&) = delete;
    UiDrawBuilder& operator=(const UiDrawBuilder&) = delete;

    // Lays out and draws every visible graphic of the world into the draw list.
    void Build(World& world, Vec2 viewportPixels);

    const ImDrawList& DrawList() const;
    // Whether a draw command of the list holds only untextured shapes (by its texture id): its
    // vertices still carry the atlas's white texel, so drawing them textured is also right.
    static bool IsSolid(void* textureId);
    // The draw commands the frame merged into: a renderer's draw calls for the UI.
    int DrawCommandCount() const;
    // The vertices each drawn graphic produced, in draw order.
    struct DrawnElement {
        const Graphic* graphic = nullptr;
        unsigned vertexBegin = 0;
        unsigned vertexEnd = 0;
    };
    const std::vector<DrawnElement>& Elements() const { return elements_; }
    int CulledCanvases() const { return culledCanvases_; }

    UiAtlas& Atlas() { return *atlas_; }
    const UiAtlas& Atlas() const { return *atlas_; }

private:
    struct Frame;
    void BuildCanvasList(World& world, Frame& frame);

    std::unique_ptr<UiAtlas> atlas_;
    std::unique_ptr<ImDrawListSharedData> shared_;
    std::unique_ptr<ImDrawList> drawList_;
    std::vector<DrawnElement> elements_;
    int culledCanvases_ = 0;
};

}  // namespace engine
