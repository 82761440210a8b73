#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box around a mesh's positions.
struct MeshBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// Triangles on the CPU side, ready to upload. Every vertex carries the normal of its face (the
// flat, low-poly look), so faces do not share vertices. Winding: for a triangle (a, b, c),
// cross(b - a, c - a) points out of the mesh.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    MeshBounds Bounds() const;
    // Adds a flat triangle; one of zero area (a pole's collapsed quad corner) adds nothing.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
    // Adds a flat planar quad, corners in winding order.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    // The same triangles with equal positions merged into one vertex and no normals: what a
    // depth-only pass needs, with a fraction of the vertices to transform.
    Mesh Welded() const;
};

}  // namespace engine
