#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

// Convex polygons (counter-clockwise, y up) for the UI's shapes and fills.
using UiPolygon = std::vector<Vec2>;

class UiShapes {
public:
    // The built-in sprite names; any other non-empty sprite is a PNG drawn as a textured quad.
    static constexpr std::string_view kCircle = "Builtin/Circle";
    static constexpr std::string_view kRing = "Builtin/Ring";
    static constexpr std::string_view kRoundedRect = "Builtin/RoundedRect";
    static bool IsBuiltin(std::string_view sprite);

    // The shape of `sprite` filling `rect`, as convex pieces. `segments` is the number of
    // steps of a full circle (at least 8).
    static std::vector<UiPolygon> Shape(std::string_view sprite, const Rect& rect, int segments);
    // The part of `rect` a Filled image shows, as convex pieces; nothing means the whole rect
    // (also for Simple images), an empty list nothing at all.
    static std::optional<std::vector<UiPolygon>> FillRegion(const Image& image, const Rect& rect);
    // `subject` cut by the convex polygon `clip` (Sutherland-Hodgman).
    static UiPolygon Clip(const UiPolygon& subject, const UiPolygon& clip);
    // The radius of the curved edges of `sprite` in `rect` (its corners for a rounded rect),
    // 0 for shapes without curves: what the number of segments depends on.
    static float CurveRadius(std::string_view sprite, const Rect& rect);
    // Circle steps for a radius of `pixels` on screen: smooth but bounded.
    static int SegmentsFor(float pixels);
};

}  // namespace engine
