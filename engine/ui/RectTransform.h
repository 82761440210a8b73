#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class Canvas;
class RectLayoutCache;

// The anchored layout of a UI element inside its parent's rect.
//
// The corners relative to the parent rect are the anchors (fractions of the parent rect) plus
// the offsets that sizeDelta implies: size = (anchorMax - anchorMin) * parentSize + sizeDelta.
// The pivot (a fraction of the element's own rect) sits at anchoredPosition from the anchor
// reference point, the pivot-weighted point between the anchors. The object's Transform
// adds its local position as a further offset, and its local rotation and scale turn and scale
// the element around the pivot.
//
// "World" space: for screen-space overlay canvases, screen pixels (z = 0); for the other kinds
// the 3D world. A root screen-space canvas covers the screen (size = screen / scale factor);
// a world-space canvas and a rect outside any canvas take their size from sizeDelta and their
// place from the object's Transform.
class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";
    static void Describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};
    Vec2 anchoredPosition{0.0f};

    // The rect's size in canvas units. With a cache, the rects above it are looked up there
    // and what is worked out is kept there (also for LocalRect and LocalToWorld).
    Vec2 Size(RectLayoutCache* cache = nullptr) const;
    // The rect in its own local space, relative to the pivot (x = -pivot.x * width, ...).
    Rect LocalRect(RectLayoutCache* cache = nullptr) const;
    // The pivot in world space (screen pixels for an overlay canvas).
    Vec3 WorldPosition() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // The axis-aligned screen rectangle of the corners, pixels, origin at the bottom left; empty
    // when a corner is behind the camera.
    Rect ScreenRect() const;
    RectTransform* ParentRect() const;
    // The nearest canvas on this object or its parents.
    Canvas* GetCanvas() const;

    // Maps the local space (pivot at the origin, canvas units) to world space.
    Mat4 LocalToWorld(RectLayoutCache* cache = nullptr) const;
    // The camera that sees this element's canvas: nullptr for an overlay canvas, for a rect
    // outside any canvas, or when no camera exists.
    Camera* EventCamera() const;

private:
    // What a RectLayoutCache pass has worked out for this rect; a copy starts with nothing.
    struct LayoutMemo {
        LayoutMemo() = default;
        LayoutMemo(const LayoutMemo&) {}
        LayoutMemo& operator=(const LayoutMemo&) {
            sizePass = matrixPass = 0;
            return *this;
        }
        std::uint64_t sizePass = 0;
        std::uint64_t matrixPass = 0;
        Vec2 size{0.0f};
        Mat4 matrix{1.0f};
    };
    mutable LayoutMemo memo_;
};

}  // namespace engine
