#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Where the directional light's shadow map looks: an orthographic box along the light that
// holds the part of the camera's view where shadows matter (up to a distance, between two
// heights), reaching back towards the light so that casters above that region still cast.
// Snapped to the map's texel grid so that shadow edges stay still while the camera moves.
class ShadowFrustum {
public:
    struct Fit {
        // World to the shadow map's clip space ([-1, 1] on every axis inside the box).
        Mat4 viewProjection{1.0f};
        // World size of one shadow-map texel across.
        float texelSize = 0.0f;
        // Nothing of the region is in view: no shadow map is needed.
        bool empty = true;
    };

    // The camera's view volume cut at `maxDistance` in front of it: the four near-plane corners,
    // then the four corners of the cut (or far plane when nearer), each set going around the
    // screen from the bottom left.
    static std::array<Vec3, 8> ViewCorners(const Mat4& view, const Mat4& projection, float maxDistance);
    // The corners of that volume's part between the heights `floor` and `ceiling`.
    static std::vector<Vec3> ClipToHeights(const std::array<Vec3, 8>& corners, float floor, float ceiling);
    // The box for `points` seen along `lightDirection` (need not be unit), reaching up to the
    // height `ceiling` towards the light, on a `mapSize` texel map.
    static Fit FitPoints(const std::vector<Vec3>& points, Vec3 lightDirection, float ceiling, int mapSize);
    // All three steps.
    static Fit FitView(const Mat4& view, const Mat4& projection, Vec3 lightDirection, float maxDistance,
                       float floor, float ceiling, int mapSize);
    // The light's view matrix (looking along the direction from the world origin).
    static Mat4 LightView(Vec3 lightDirection);
};

}  // namespace engine
