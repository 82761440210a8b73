#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: `position` is its bottom-left (minimum) corner.
struct Rect {
    Vec2 position{0.0f};
    Vec2 size{0.0f};

    Vec2 Min() const { return position; }
    Vec2 Max() const { return position + size; }
    Vec2 Center() const { return position + size * 0.5f; }
    // Edges included, so a point on the border of two neighbours hits both.
    bool Contains(Vec2 point) const {
        const Vec2 lo = glm::min(Min(), Max());
        const Vec2 hi = glm::max(Min(), Max());
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
