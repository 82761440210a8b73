#include "engine/render/TrailMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/TrailRenderer.h"

namespace engine {

namespace {
Color Lerp(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A unit vector across the ribbon at a point: perpendicular to the trail and to the view. `previous`
// is the last point's (null at the first point).
Vec3 Across(Vec3 tangent, Vec3 toCamera, const Vec3* previous) {
    Vec3 side = glm::cross(tangent, toCamera);
    const float length = glm::length(side);
    if (!(length > 1e-6f)) {
        // Seen end-on (or a point repeated): keep the last good direction rather than vanish.
        return previous != nullptr ? *previous : Vec3(1.0f, 0.0f, 0.0f);
    }
    side /= length;
    // Keep the sense from one point to the next so that the ribbon does not twist.
    return previous != nullptr && glm::dot(side, *previous) < 0.0f ? -side : side;
}
}  // namespace

void TrailMeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

void TrailMeshBuilder::Add(const std::deque<TrailPoint>& points, const TrailStyle& style,
                           Vec3 cameraPosition) {
    const std::size_t count = points.size();
    if (count < 2) {
        return;
    }
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const float lifetime = style.lifetime > 0.0f ? style.lifetime : 1.0f;
    Vec3 side(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 here = points[i].position;
        const Vec3 before = points[i > 0 ? i - 1 : i].position;
        const Vec3 after = points[i + 1 < count ? i + 1 : i].position;
        const Vec3 tangent = after - before;
        const Vec3 toCamera = cameraPosition - here;
        side = Across(tangent, toCamera, i == 0 ? nullptr : &side);
        const float t = std::clamp(points[i].age / lifetime, 0.0f, 1.0f);
        const float width = std::max(0.0f, style.startWidth + (style.endWidth - style.startWidth) * t);
        const Color color = Lerp(style.startColor, style.endColor, t);
        for (const float sign : {-0.5f, 0.5f}) {
            const Vec3 p = here + side * (width * sign);
            vertices_.push_back(TrailVertex{{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a}});
        }
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        const std::uint32_t a = first + i * 2;
        indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

}  // namespace engine
