#include "engine/render/Mesh.h"

#include <map>
#include <tuple>

namespace engine {

namespace {
// Below this squared doubled area a triangle is treated as collapsed.
constexpr float kDegenerateArea = 1e-12f;
}  // namespace

MeshBounds Mesh::Bounds() const {
    if (positions.empty()) {
        return {};
    }
    MeshBounds bounds{positions.front(), positions.front()};
    for (const Vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < kDegenerateArea) {
        return;
    }
    const Vec3 normal = glm::normalize(n);
    const auto first = static_cast<std::uint32_t>(positions.size());
    for (const Vec3& p : {a, b, c}) {
        positions.push_back(p);
        normals.push_back(normal);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // The diagonals' cross product is the plane's normal even when one corner pair coincides.
    const Vec3 n = glm::cross(c - a, d - b);
    if (glm::dot(n, n) < kDegenerateArea) {
        return;
    }
    const Vec3 normal = glm::normalize(n);
    const auto first = static_cast<std::uint32_t>(positions.size());
    std::uint32_t corner[4];
    std::uint32_t count = 0;
    const Vec3 corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        // A corner equal to the one before it (a pole) is dropped: the quad becomes a triangle.
        if (i > 0 && glm::all(glm::equal(corners[i], corners[i - 1]))) {
            continue;
        }
        if (i == 3 && glm::all(glm::equal(corners[3], corners[0]))) {
            continue;
        }
        corner[count] = first + count;
        positions.push_back(corners[i]);
        normals.push_back(normal);
        ++count;
    }
    indices.insert(indices.end(), {corner[0], corner[1], corner[2]});
    if (count == 4) {
        indices.insert(indices.end(), {corner[0], corner[2], corner[3]});
    }
}

Mesh Mesh::Welded() const {
    Mesh welded;
    // Generated corners of one position are computed the same way, so exact equality merges them.
    std::map<std::tuple<float, float, float>, std::uint32_t> seen;
    std::vector<std::uint32_t> remap(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vec3 p = positions[i];
        const auto key = std::make_tuple(p.x, p.y, p.z);
        const auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(welded.positions.size()));
        if (added) {
            welded.positions.push_back(p);
        }
        remap[i] = it->second;
    }
    welded.indices.reserve(indices.size());
    for (const std::uint32_t index : indices) {
        welded.indices.push_back(remap[index]);
    }
    return welded;
}

}  // namespace engine
