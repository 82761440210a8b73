#include "engine/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Extents are rounded up to whole units so that the texel size stays put while the view slides.
constexpr float kExtentQuantum = 1.0f;
// Depth slack on both ends of the box, in world units.
constexpr float kDepthMargin = 1.0f;

Vec3 SafeDirection(Vec3 direction) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        return Vec3(0.0f, -1.0f, 0.0f);
    }
    return direction / length;
}

float RoundUp(float value, float quantum) {
    return std::ceil(value / quantum) * quantum;
}
}  // namespace

std::array<Vec3, 8> ShadowFrustum::ViewCorners(const Mat4& view, const Mat4& projection, float maxDistance) {
    const Mat4 inverseProjection = glm::inverse(projection);
    const Mat4 inverseView = glm::inverse(view);
    const Vec2 ndc[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 4; ++i) {
        const Vec4 nearH = inverseProjection * Vec4(ndc[i], -1.0f, 1.0f);
        const Vec4 farH = inverseProjection * Vec4(ndc[i], 1.0f, 1.0f);
        const Vec3 nearPoint = Vec3(nearH) / nearH.w;
        const Vec3 farPoint = Vec3(farH) / farH.w;
        // View space looks down -Z: depth is -z, and it grows linearly along the corner's edge.
        const float nearDepth = -nearPoint.z;
        const float farDepth = -farPoint.z;
        const float cut = std::clamp(maxDistance, nearDepth, farDepth);
        const float t = farDepth > nearDepth ? (cut - nearDepth) / (farDepth - nearDepth) : 1.0f;
        const Vec3 cutPoint = nearPoint + (farPoint - nearPoint) * t;
        corners[static_cast<std::size_t>(i)] = Vec3(inverseView * Vec4(nearPoint, 1.0f));
        corners[static_cast<std::size_t>(i + 4)] = Vec3(inverseView * Vec4(cutPoint, 1.0f));
    }
    return corners;
}

std::vector<Vec3> ShadowFrustum::ClipToHeights(const std::array<Vec3, 8>& corners, float floor,
                                               float ceiling) {
    std::vector<Vec3> points;
    if (!(ceiling >= floor)) {
        return points;
    }
    // The polytope's corners are the volume's corners inside the slab and the points where its
    // edges cross the slab's planes: clipping each of the 12 edges gives both.
    auto clipEdge = [&](Vec3 a, Vec3 b) {
        float t0 = 0.0f;
        float t1 = 1.0f;
        const float dy = b.y - a.y;
        if (std::abs(dy) < 1e-9f) {
            if (a.y < floor || a.y > ceiling) {
                return;
            }
        } else {
            float tFloor = (floor - a.y) / dy;
            float tCeiling = (ceiling - a.y) / dy;
            if (tFloor > tCeiling) {
                std::swap(tFloor, tCeiling);
            }
            t0 = std::max(t0, tFloor);
            t1 = std::min(t1, tCeiling);
            if (t0 > t1) {
                return;
            }
        }
        points.push_back(a + (b - a) * t0);
        points.push_back(a + (b - a) * t1);
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t next = (i + 1) % 4;
        clipEdge(corners[i], corners[next]);
        clipEdge(corners[i + 4], corners[next + 4]);
        clipEdge(corners[i], corners[i + 4]);
    }
    return points;
}

Mat4 ShadowFrustum::LightView(Vec3 lightDirection) {
    const Vec3 direction = SafeDirection(lightDirection);
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtRH(Vec3(0.0f), direction, up);
}

ShadowFrustum::Fit ShadowFrustum::FitPoints(const std::vector<Vec3>& points, Vec3 lightDirection,
                                            float ceiling, int mapSize) {
    Fit fit;
    if (points.empty() || mapSize < 2) {
        return fit;
    }
    const Vec3 direction = SafeDirection(lightDirection);
    const Mat4 lightView = LightView(direction);
    constexpr float kHuge = std::numeric_limits<float>::max();
    Vec3 low(kHuge);
    Vec3 high(-kHuge);
    for (const Vec3& p : points) {
        const Vec3 q = Vec3(lightView * Vec4(p, 1.0f));
        low = glm::min(low, q);
        high = glm::max(high, q);
        // Towards the light, up to the ceiling: a caster there shades this point.
        if (direction.y < -1e-4f && p.y < ceiling) {
            const float back = (ceiling - p.y) / -direction.y;
            high.z = std::max(high.z, q.z + back);
        }
    }
    const float size = static_cast<float>(mapSize);
    // Room for the snap below (up to a texel on each side), then whole units.
    const float width = RoundUp((high.x - low.x) * (1.0f + 2.0f / size) + 0.01f, kExtentQuantum);
    const float height = RoundUp((high.y - low.y) * (1.0f + 2.0f / size) + 0.01f, kExtentQuantum);
    const float texelX = width / size;
    const float texelY = height / size;
    const float left = std::floor(low.x / texelX) * texelX;
    const float bottom = std::floor(low.y / texelY) * texelY;
    // Light view space looks down -Z: the nearest point has the largest z.
    const float nearPlane = -high.z - kDepthMargin;
    const float farPlane = -low.z + kDepthMargin;
    const Mat4 projection = glm::orthoRH_NO(left, left + width, bottom, bottom + height, nearPlane, farPlane);
    fit.viewProjection = projection * lightView;
    fit.texelSize = std::max(texelX, texelY);
    fit.empty = false;
    return fit;
}

ShadowFrustum::Fit ShadowFrustum::FitView(const Mat4& view, const Mat4& projection, Vec3 lightDirection,
                                          float maxDistance, float floor, float ceiling, int mapSize) {
    const auto corners = ViewCorners(view, projection, maxDistance);
    return FitPoints(ClipToHeights(corners, floor, ceiling), lightDirection, ceiling, mapSize);
}

}  // namespace engine
