#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct TrailPoint;

// One vertex of a trail ribbon: world position and colour.
struct TrailVertex {
    float position[3];
    float color[4];
};

// How a ribbon looks: width and colour at the newest point and at the age `lifetime`, linear
// in between.
struct TrailStyle {
    float lifetime = 1.0f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
};

// Builds every trail of a frame into one indexed triangle list (two vertices per trail point,
// two triangles per segment) that turns its flat side to the camera. Pure data, tested headless.
class TrailMeshBuilder {
public:
    void Clear();
    // A ribbon through `points` (oldest first); fewer than two points draw nothing.
    void Add(const std::deque<TrailPoint>& points, const TrailStyle& style, Vec3 cameraPosition);

    const std::vector<TrailVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    std::vector<TrailVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
