/*
 * Turns the UI graphics of a world into one Dear ImGui draw list without touching the GPU. Build
 * collects the layers and makes the atlas hold their sprites before anything is painted, because a
 * rebuild in between could change UVs already written. It then walks the layers in order, gives
 * each graphic a Mapping from its local space to framebuffer pixels, and lets ElementPainter
 * append the vertices. Draw list, shared data and atlas live as long as the builder and are
 * reused, so each Build replaces the geometry and element ranges of the one before.
 */
#include "engine/uidraw/UiDrawBuilder.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvasOrder.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiShapes.h"
#include "engine/uidraw/UiAtlas.h"
#include "engine/uidraw/UiTextLayout.h"

namespace engine {

namespace {
// Geometry is made in each element's local space and moved into place afterwards, so the clip
// rect while making it must not cut anything.
constexpr float kNoClip = 1.0e7f;

// Rounds each channel to the nearest byte, so 0.5 becomes 127.5 and then 128. NaN is replaced by 0
// first, since clamp would let it through and lround has no defined result for it.
ImU32 ToColor(const Color& c) {
    const auto channel = [](float v) {
        return static_cast<ImU32>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// The id is only a tag on draw commands. It has to differ from SolidTexture's, because ImGui
// starts a new command when the id changes and IsSolid compares against it.
ImTextureID AtlasTexture() {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1));
}

ImTextureID SolidTexture() {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(2));
}

// From an element's local space (canvas units, y up) to framebuffer pixels (y down).
struct Mapping {
    // toClip must be recomputed whenever localToWorld changes, since Screen reads only toClip.
    Mat4 localToWorld{1.0f};
    bool projected = false;
    Mat4 viewProjection{1.0f};
    Vec2 screen{1.0f};
    Vec2 toFramebuffer{1.0f};
    float framebufferHeight = 0.0f;

    // Set once per element: localToWorld, or the projection of it.
    Mat4 toClip{1.0f};

    // Without projection, toClip already yields screen units. With it, the point is divided by w
    // and moved from -1..1 to 0..screen: clip (1, 0) with w 2 gives (0.5, 0), which lands at 0.75
    // of the width and 0.5 of the height.
    Vec2 Screen(Vec2 local) const {
        // Local points lie in the z = 0 plane: the third column never counts.
        const Vec4 clip = toClip[0] * local.x + toClip[1] * local.y + toClip[3];
        if (!projected) {
            return Vec2(clip);
        }
        // Dividing by zero would put infinities into the vertices, so such a point falls on the
        // screen's centre.
        if (clip.w == 0.0f) {
            return screen * 0.5f;
        }
        return (Vec2(clip) / clip.w + 1.0f) * 0.5f * screen;
    }
    // Scales to the framebuffer and flips y. With an 800x600 screen and a 1600x1200 framebuffer,
    // (100, 50) becomes (200, 100) and then (200, 1100).
    ImVec2 Map(Vec2 local) const {
        const Vec2 s = Screen(local) * toFramebuffer;
        return ImVec2(s.x, framebufferHeight - s.y);
    }
    // How many framebuffer pixels one local unit spans, roughly (for circle smoothness).
    float PixelsPerUnit(const Rect& rect) const {
        // Steps one unit along each axis from the centre and keeps the longer result, so an
        // element squeezed along one axis still gets enough segments for the other.
        const ImVec2 a = Map(rect.Center());
        const ImVec2 b = Map(rect.Center() + Vec2(1.0f, 0.0f));
        const ImVec2 c = Map(rect.Center() + Vec2(0.0f, 1.0f));
        return std::max(std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - a.x, c.y - a.y));
    }
};

// The font size, in the canvas's units, that comes out kMinTextPixels high in the framebuffer:
// measured on the canvas itself, so that a text shrunk on purpose (a panel scaling in) still
// shrinks, while a small window or a far label keeps its letters readable.
float MinimumTextSize(const Canvas& canvas, const Mapping& base) {
    const RectTransform* canvasRect = canvas.Rect();
    // A minimum of 0 leaves the text's own font size in force, because PaintText takes the larger
    // of the two.
    if (canvasRect == nullptr) {
        return 0.0f;
    }
    Mapping mapping = base;
    mapping.localToWorld = canvasRect->LocalToWorld();
    mapping.toClip = mapping.projected ? mapping.viewProjection * mapping.localToWorld : mapping.localToWorld;
    // At 0.5 pixels per unit, for example, the minimum is 12 / 0.5 = 24 units.
    const float pixelsPerUnit = mapping.PixelsPerUnit(canvasRect->LocalRect());
    // A canvas scaled to nothing draws nothing legible at any size.
    return pixelsPerUnit > 1e-4f && std::isfinite(pixelsPerUnit)
               ? UiDrawBuilder::kMinTextPixels / pixelsPerUnit
               : 0.0f;
}

// Shoelace sum: twice the enclosed area, with the winding as its sign. The square (0,0), (1,0),
// (1,1), (0,1) gives 2, and the same points in reverse order give -2.
float SignedArea(const ImVec2* points, int count) {
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const ImVec2& p = points[i];
        const ImVec2& q = points[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}
}  // namespace

// Working data of a single Build call. Its sizes are positive by the time layers are painted, so
// they can be divided by.
struct UiDrawBuilder::Frame {
    std::vector<UiLayer> layers;
    Vec2 screen{1.0f};
    Vec2 viewport{1.0f};
};

namespace {
// Appends single graphics to the draw list. It keeps references to the list and the atlas, so it
// must not outlive either; Build makes a new one per frame.
class ElementPainter {
public:
    ElementPainter(ImDrawList& list, const UiAtlas& atlas) : list_(list), atlas_(atlas) {}

    // Builds the sprite's outline as polygons in local space, cuts them to the fill region if
    // there is one, and hands each to Emit.
    void PaintImage(const Image& image, const Rect& rect, const Mapping& mapping) {
        const ImU32 colour = ToColor(image.DrawColor());
        const auto region = UiShapes::FillRegion(image, rect);
        // A clear image (a screen-wide catch area for the pointer, say) would still cost a
        // blended pass over every pixel it covers.
        if (Invisible(colour) || (region && region->empty())) {
            return;
        }
        // Steps follow the curve's own radius: a long bar's small corners need only a few.
        const float radiusPixels = mapping.PixelsPerUnit(rect) * UiShapes::CurveRadius(image.sprite, rect);
        const std::vector<UiPolygon> shape =
            UiShapes::Shape(image.sprite, rect, UiShapes::SegmentsFor(radiusPixels));
        // A builtin shape, an empty path and a sprite that failed to load all end up with null UVs
        // and are filled with plain colour.
        const UiAtlas::SpriteUv* uv =
            image.sprite.empty() || UiShapes::IsBuiltin(image.sprite) ? nullptr : atlas_.Sprite(image.sprite);
        // The threshold is an area, not a side length: 1024 by 64 pixels counts as much as 256 by
        // 256.
        const bool solid = uv == nullptr && ScreenArea(rect, mapping) >= UiDrawBuilder::kSolidCommandPixels;
        if (solid) {
            // Changing the id opens a separate command. The matching pop must follow, or later
            // glyphs and sprites would be emitted under the solid id.
            list_.PushTextureID(SolidTexture());
        }
        for (const UiPolygon& piece : shape) {
            if (!region) {
                Emit(piece, rect, uv, colour, mapping);
                continue;
            }
            // Every piece is cut against every region polygon. Emit still receives the full rect,
            // so a partly filled sprite is cropped and not squeezed.
            for (const UiPolygon& clip : *region) {
                Emit(UiShapes::Clip(piece, clip), rect, uv, colour, mapping);
            }
        }
        if (solid) {
            list_.PopTextureID();
        }
    }

    // `minimumSize`: the smallest font size, in the text's units, that stays legible.
    void PaintText(const Text& text, const Rect& rect, const Mapping& mapping, float minimumSize) {
        ImFont* font = atlas_.Font(text.fontStyle);
        // Writing the size test as a negated comparison also rejects NaN.
        if (font == nullptr || text.text.empty() || !(text.fontSize > 0.0f)) {
            return;
        }
        const float size = std::max(text.fontSize, minimumSize);
        // Laid out once; the effect's copies are the same lines moved.
        const std::vector<UiTextLine> lines = UiTextLayout::Lines(*font, size, text.text, rect.size.x);
        const Color colour = text.DrawColor();
        const Vec2 d = text.effectDistance;
        Color effect = text.effectColor;
        // The effect fades along with the text: an effect alpha of 0.5 on text at 0.5 is drawn at
        // 0.25.
        effect.a *= colour.a;
        if (text.effect != TextEffect::None && !Invisible(ToColor(effect))) {
            if (text.effect == TextEffect::Shadow) {
                PaintLines(text, size, lines, *font, rect, d, ToColor(effect), mapping);
            } else {
                // The effect is four copies of the text, shifted to the four diagonals of
                // effectDistance.
                for (const Vec2 offset :
                     {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
                    PaintLines(text, size, lines, *font, rect, offset, ToColor(effect), mapping);
                }
            }
        }
        // Drawn last, so that the letters lie on top of their own effect.
        if (!Invisible(ToColor(colour))) {
            PaintLines(text, size, lines, *font, rect, Vec2(0.0f), ToColor(colour), mapping);
        }
    }

private:
    static bool Invisible(ImU32 colour) { return (colour & IM_COL32_A_MASK) == 0; }

    // Framebuffer pixels the rect covers.
    static float ScreenArea(const Rect& rect, const Mapping& mapping) {
        const Vec2 lo = rect.Min();
        const Vec2 hi = rect.Max();
        const ImVec2 corners[4] = {mapping.Map(lo), mapping.Map(Vec2(hi.x, lo.y)), mapping.Map(hi),
                                   mapping.Map(Vec2(lo.x, hi.y))};
        // The flip to y down and mirrored elements change the sign, hence the absolute value. Half
        // of the shoelace sum is the area.
        return std::abs(SignedArea(corners, 4)) * 0.5f;
    }

    void PaintLines(const Text& text, float size, const std::vector<UiTextLine>& lines, ImFont& font,
                    const Rect& rect, Vec2 offset, ImU32 colour, const Mapping& mapping) {
        const float height = size * static_cast<float>(lines.size());
        // The alignment value counts row by row, three columns to a row, starting at the top left:
        // 5 gives column 2 and row 1, right-aligned and vertically centred.
        const int column = static_cast<int>(text.alignment) % 3;
        const int row = static_cast<int>(text.alignment) / 3;
        // Local y points up, so top is the upper edge of the whole block. For a rect from 0 to 100
        // and two lines of 20, it is 100, 70 or 40 for the three rows.
        float top = rect.Max().y;
        if (row == 1) {
            top = rect.Center().y + height * 0.5f;
        } else if (row == 2) {
            top = rect.Min().y + height;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const UiTextLine& line = lines[i];
            float left = rect.Min().x;
            if (column == 1) {
                left = rect.Center().x - line.width * 0.5f;
            } else if (column == 2) {
                left = rect.Max().x - line.width;
            }
            const Vec2 origin = Vec2(left, top - size * static_cast<float>(i)) + offset;
            // AddText only appends, so the vertices from this index on belong to this line alone.
            const int first = list_.VtxBuffer.Size;
            // Glyphs come out in text space (y down from the line's top left); move them into place.
            list_.AddText(&font, size, ImVec2(0.0f, 0.0f), colour, line.text.data(),
                          line.text.data() + line.text.size());
            for (int v = first; v < list_.VtxBuffer.Size; ++v) {
                ImDrawVert& vertex = list_.VtxBuffer[v];
                vertex.pos = mapping.Map(origin + Vec2(vertex.pos.x, -vertex.pos.y));
            }
        }
    }

    // Maps one convex polygon to pixels and appends it, either flat or textured. Fewer than three
    // points, as when clipping leaves nothing, add no geometry.
    void Emit(const UiPolygon& polygon, const Rect& rect, const UiAtlas::SpriteUv* uv, ImU32 colour,
              const Mapping& mapping) {
        if (polygon.size() < 3) {
            return;
        }
        points_.clear();
        for (const Vec2& p : polygon) {
            points_.push_back(mapping.Map(p));
        }
        const int count = static_cast<int>(points_.size());
        // With y down, a negative area means counterclockwise. ImGui expects clockwise polygons,
        // otherwise its anti-aliased fringe grows inward.
        const bool reversed = SignedArea(points_.data(), count) < 0.0f;
        if (reversed) {
            std::reverse(points_.begin(), points_.end());
        }
        if (uv == nullptr) {
            list_.AddConvexPolyFilled(points_.data(), count, colour);
            return;
        }
        // Textured: a triangle fan with the sprite's UVs by position in the rect (v down).
        list_.PrimReserve((count - 2) * 3, count);
        // Read after PrimReserve, which may start a new vertex offset and reset the current index
        // to 0 when 16-bit indices would run out.
        const auto base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
        for (int i = 0; i < count; ++i) {
            // points_ may have been reversed while polygon was not, so the local point is taken
            // from the mirrored index to stay paired with its pixel position.
            const Vec2 local = polygon[static_cast<std::size_t>(reversed ? count - 1 - i : i)];
            // The 1e-6 floor prevents a division by zero for an empty rect. A point 50 units into
            // a 200-unit width gives t.x 0.25, which in a sprite spanning u 0.5 to 0.7 is 0.55.
            const Vec2 t =
                (local - rect.Min()) / glm::max(glm::abs(rect.size), Vec2(1e-6f)) * glm::sign(rect.size);
            const ImVec2 texel(uv->uvMin.x + t.x * (uv->uvMax.x - uv->uvMin.x),
                               uv->uvMax.y - t.y * (uv->uvMax.y - uv->uvMin.y));
            list_.PrimWriteVtx(points_[static_cast<std::size_t>(i)], texel, colour);
        }
        // A quad yields the triangles 0-1-2 and 0-2-3, which is the six indices reserved above.
        for (int i = 1; i + 1 < count; ++i) {
            list_.PrimWriteIdx(base);
            list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
    }

    ImDrawList& list_;
    const UiAtlas& atlas_;
    std::vector<ImVec2> points_;
};
}  // namespace

// The draw list keeps a raw pointer to the shared data, so shared_ has to be made before it and,
// by member order, is destroyed after it.
UiDrawBuilder::UiDrawBuilder()
    : atlas_(std::make_unique<UiAtlas>()), shared_(std::make_unique<ImDrawListSharedData>()) {
    // AddText expects the font atlas's id to be the list's current texture, so this must be the
    // same id that Build pushes.
    atlas_->Fonts().SetTexID(AtlasTexture());
    shared_->CurveTessellationTol = 1.25f;
    shared_->SetCircleTessellationMaxError(0.3f);
    // Each reset of the list copies these flags. AllowVtxOffset lets a frame exceed 65536 vertices
    // with 16-bit indices.
    shared_->InitialFlags = ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    drawList_ = std::make_unique<ImDrawList>(shared_.get());
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
UiDrawBuilder::~UiDrawBuilder() = default;

bool UiDrawBuilder::IsSolid(void* textureId) {
    return textureId == SolidTexture();
}

const ImDrawList& UiDrawBuilder::DrawList() const {
    return *drawList_;
}

int UiDrawBuilder::DrawCommandCount() const {
    return drawList_->CmdBuffer.Size;
}

void UiDrawBuilder::BuildCanvasList(World& world, Frame& frame) {
    frame.layers = UiCanvasOrder::Collect(world);
    // Gathered over all layers first, so that several new sprites reach the atlas in one Require
    // call; the set drops duplicates.
    std::set<std::string> sprites;
    for (const UiLayer& layer : frame.layers) {
        for (const Graphic* graphic : layer.graphics) {
            if (graphic->AsComponent().IsType<Image>()) {
                const auto* image = static_cast<const Image*>(graphic);
                if (!image->sprite.empty() && !UiShapes::IsBuiltin(image->sprite)) {
                    sprites.insert(image->sprite);
                }
            }
        }
    }
    atlas_->Require(sprites);
}

void UiDrawBuilder::Build(World& world, Vec2 viewportPixels) {
    Frame frame;
    const Vec2 screen = Input::ScreenSize();
    // A screen size of zero becomes 1, because the viewport is divided by it below. A missing
    // viewport size falls back to the screen's, a scale of 1.
    frame.screen = Vec2(screen.x > 0.0f ? screen.x : 1.0f, screen.y > 0.0f ? screen.y : 1.0f);
    frame.viewport = Vec2(viewportPixels.x > 0.0f ? viewportPixels.x : frame.screen.x,
                          viewportPixels.y > 0.0f ? viewportPixels.y : frame.screen.y);
    BuildCanvasList(world, frame);

    ImDrawList& list = *drawList_;
    // Fetched again on every Build, after BuildCanvasList, because a rebuilt atlas may have new
    // fonts and a moved white texel.
    shared_->Font = atlas_->Font(FontStyle::Normal);
    shared_->FontSize = UiAtlas::kBakedSize;
    shared_->TexUvWhitePixel = ImVec2(atlas_->WhiteUv().x, atlas_->WhiteUv().y);
    shared_->ClipRectFullscreen = ImVec4(-kNoClip, -kNoClip, kNoClip, kNoClip);
    list._ResetForNewFrame();
    list.PushTextureID(AtlasTexture());
    list.PushClipRect(ImVec2(-kNoClip, -kNoClip), ImVec2(kNoClip, kNoClip), false);
    elements_.clear();
    culledCanvases_ = 0;

    ElementPainter painter(list, *atlas_);
    // Neighbouring layers with the same camera reuse its matrix; it is recomputed only when the
    // camera changes.
    const Camera* matricesOf = nullptr;
    Mat4 viewProjection(1.0f);
    for (const UiLayer& layer : frame.layers) {
        Mapping base;
        base.screen = frame.screen;
        base.toFramebuffer = frame.viewport / frame.screen;
        base.framebufferHeight = frame.viewport.y;
        if (layer.camera != nullptr) {
            if (layer.camera != matricesOf) {
                matricesOf = layer.camera;
                viewProjection = layer.camera->ProjectionMatrix() * layer.camera->ViewMatrix();
            }
            if (layer.canvas->renderMode == RenderMode::WorldSpace) {
                // Behind the camera (any corner at or behind the near plane): not drawn.
                bool visible = layer.depth > 0.0f;
                // A canvas without a rect is judged by its depth alone.
                if (const RectTransform* rect = layer.canvas->Rect(); visible && rect != nullptr) {
                    for (const Vec3& corner : rect->WorldCorners()) {
                        // Clip w is the distance in front of the camera.
                        visible =
                            visible && (viewProjection * Vec4(corner, 1.0f)).w > layer.camera->nearClipPlane;
                    }
                }
                if (!visible) {
                    ++culledCanvases_;
                    continue;
                }
            }
            base.projected = true;
            base.viewProjection = viewProjection;
        } else if (layer.canvas->renderMode == RenderMode::WorldSpace) {
            // Without a camera a world-space canvas cannot be projected, so it is counted as
            // culled.
            ++culledCanvases_;
            continue;
        }
        // World labels and bars are small and many: their edges go without the anti-aliased
        // fringe, which would triple their triangles (a software rasterizer pays per triangle).
        if (layer.canvas->renderMode == RenderMode::WorldSpace) {
            // The flag stays on the list between layers, so both branches set it explicitly.
            list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        } else {
            list.Flags |= ImDrawListFlags_AntiAliasedFill;
        }
        const float minimumTextSize = MinimumTextSize(*layer.canvas, base);
        for (const Graphic* graphic : layer.graphics) {
            const RectTransform* rect = graphic->Rect();
            if (rect == nullptr) {
                continue;
            }
            Mapping mapping = base;
            mapping.localToWorld = rect->LocalToWorld();
            mapping.toClip =
                mapping.projected ? mapping.viewProjection * mapping.localToWorld : mapping.localToWorld;
            const Rect local = rect->LocalRect();
            DrawnElement element;
            element.graphic = graphic;
            // A graphic that paints nothing, such as a transparent one, is still recorded, with
            // vertexBegin equal to vertexEnd. One without a rect gets no entry.
            element.vertexBegin = static_cast<unsigned>(list.VtxBuffer.Size);
            const std::string_view type = graphic->AsComponent().TypeName();
            if (type == Image::kTypeName) {
                painter.PaintImage(*static_cast<const Image*>(graphic), local, mapping);
            } else if (type == Text::kTypeName) {
                painter.PaintText(*static_cast<const Text*>(graphic), local, mapping, minimumTextSize);
            }
            element.vertexEnd = static_cast<unsigned>(list.VtxBuffer.Size);
            elements_.push_back(element);
        }
    }
    list.PopClipRect();
    list.PopTextureID();
    // Removes trailing commands that hold no indices, so DrawCommandCount does not include them.
    list._PopUnusedDrawCmd();
}

}  // namespace engine
