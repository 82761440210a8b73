/*
 * Generates the built-in meshes from a few shared shapes and hands them out by index. Round meshes
 * are profiles of (radius, height) rings: AddBands sweeps a profile around Y into quads, and
 * AddCap closes a flat end. Build picks the generator for an index, and Get and GetCoarse each
 * keep their own set, built at two levels of detail on first use. The same index names the same
 * primitive in both sets, in Radii and in IndexOf, so the name table and the cases of Build must
 * stay in one order.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// A point at segment `segment` of `segments` around Y on a circle of `radius` at height `y`;
// the angle runs from +X towards +Z.
Vec3 Ring(float radius, float y, int segment, int segments) {
    // The remainder brings the last segment back to angle zero exactly: with 8 segments, segment 8
    // gives the same floats as segment 0. The seam therefore closes without a gap, and welding by
    // exact equality can merge it.
    const float angle = 2.0f * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
    return Vec3(radius * std::cos(angle), y, radius * std::sin(angle));
}

// Quads between consecutive rings, listed top to bottom as (radius, height) pairs.
void AddBands(Mesh& mesh, const std::vector<Vec2>& rings, int segments) {
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Vec2 upper = rings[i];
        const Vec2 lower = rings[i + 1];
        for (int s = 0; s < segments; ++s) {
            // This corner order makes the normal point away from the axis, provided the rings run
            // from top to bottom. Where a ring has radius 0 two corners coincide, and AddQuad
            // leaves a single triangle.
            mesh.AddQuad(Ring(upper.x, upper.y, s, segments), Ring(upper.x, upper.y, s + 1, segments),
                         Ring(lower.x, lower.y, s + 1, segments), Ring(lower.x, lower.y, s, segments));
        }
    }
}

// A flat disc closing a ring at height y, facing up or down.
void AddCap(Mesh& mesh, float radius, float y, bool facingUp, int segments) {
    const Vec3 centre(0.0f, y, 0.0f);
    for (int s = 0; s < segments; ++s) {
        if (facingUp) {
            // Swapping the two rim corners is what flips the normal between up and down.
            mesh.AddTriangle(centre, Ring(radius, y, s + 1, segments), Ring(radius, y, s, segments));
        } else {
            mesh.AddTriangle(centre, Ring(radius, y, s, segments), Ring(radius, y, s + 1, segments));
        }
    }
}

// Rings of a half sphere of `radius` around height `centreY`, from its pole to its equator
// (top half) or from its equator to its pole (bottom half).
std::vector<Vec2> HemisphereRings(float radius, float centreY, bool top, int rings) {
    std::vector<Vec2> out;
    for (int i = 0; i <= rings; ++i) {
        // The bottom half counts backwards so that both halves list their rings from top to
        // bottom. With radius 0.5, centreY 0.5 and 2 rings, the top half gives about (0, 1),
        // (0.354, 0.854), (0.5, 0.5).
        const float t = static_cast<float>(top ? i : rings - i) / static_cast<float>(rings);
        const float polar = t * kPi * 0.5f;
        const float y = radius * std::cos(polar);
        out.emplace_back(radius * std::sin(polar), top ? centreY + y : centreY - y);
    }
    return out;
}
}  // namespace

// The match is exact, including case, and -1 is the answer for an unknown name.
int PrimitiveMeshes::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

Mesh PrimitiveMeshes::Build(int index, Detail detail) {
    switch (index) {
        case 0:
            // Box and Plane take no detail, so their fine and coarse meshes are the same.
            return Box();
        case 1:
            return Sphere(detail);
        case 2:
            return Cylinder(detail);
        case 3:
            return Cone(detail);
        case 4:
            return Capsule(detail);
        case 5:
            return Plane();
        default:
            throw std::out_of_range("no primitive mesh at index " + std::to_string(index));
    }
}

const Mesh& PrimitiveMeshes::Get(int index) {
    // All six meshes are built on the first call, whichever index is asked for, and stay put
    // afterwards, so callers may hold on to the reference.
    static const std::array<Mesh, kCount> meshes{Build(0, kFine), Build(1, kFine), Build(2, kFine),
                                                 Build(3, kFine), Build(4, kFine), Build(5, kFine)};
    if (index < 0 || index >= kCount) {
        throw std::out_of_range("no primitive mesh at index " + std::to_string(index));
    }
    return meshes[static_cast<std::size_t>(index)];
}

const std::array<float, PrimitiveMeshes::kCount>& PrimitiveMeshes::Radii() {
    static const std::array<float, kCount> radii = [] {
        std::array<float, kCount> farthest{};
        for (int i = 0; i < kCount; ++i) {
            for (const Vec3& p : Get(i).positions) {
                // Distance is measured from the mesh's origin, not the centre of its bounds,
                // because culling places its sphere at the model's translation. A box gives about
                // 0.866 and the plane about 7.07.
                farthest[static_cast<std::size_t>(i)] =
                    std::max(farthest[static_cast<std::size_t>(i)], glm::length(p));
            }
        }
        return farthest;
    }();
    return radii;
}

const Mesh& PrimitiveMeshes::GetCoarse(int index) {
    static const std::array<Mesh, kCount> meshes{Build(0, kCoarse), Build(1, kCoarse), Build(2, kCoarse),
                                                 Build(3, kCoarse), Build(4, kCoarse), Build(5, kCoarse)};
    if (index < 0 || index >= kCount) {
        throw std::out_of_range("no primitive mesh at index " + std::to_string(index));
    }
    return meshes[static_cast<std::size_t>(index)];
}

std::string_view PrimitiveMeshes::NameList() {
    // Written out by hand for messages, so a new primitive has to be added here as well as to the
    // name table.
    return "Box, Sphere, Cylinder, Cone, Capsule, Plane";
}

Mesh PrimitiveMeshes::Box() {
    Mesh mesh;
    // Half an edge: the box is one unit wide, so its object's scale is its size.
    const float h = 0.5f;
    // Each face as seen from outside, counter-clockwise in the math sense of its outward normal.
    mesh.AddQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
    mesh.AddQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
    mesh.AddQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
    mesh.AddQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
    mesh.AddQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
    mesh.AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
    return mesh;
}

Mesh PrimitiveMeshes::Sphere(Detail detail) {
    Mesh mesh;
    std::vector<Vec2> rings;
    // The bound is inclusive because n bands need n + 1 rings, both poles among them.
    for (int i = 0; i <= detail.sphereRings; ++i) {
        const float polar = kPi * static_cast<float>(i) / static_cast<float>(detail.sphereRings);
        rings.emplace_back(0.5f * std::sin(polar), 0.5f * std::cos(polar));
    }
    // In floats the sine of pi is not quite zero, which would leave a tiny ring at the pole. An
    // exact zero makes its corners equal, so AddQuad can drop the duplicate.
    rings.front().x = 0.0f;
    rings.back().x = 0.0f;
    AddBands(mesh, rings, detail.segments);
    return mesh;
}

Mesh PrimitiveMeshes::Cylinder(Detail detail) {
    Mesh mesh;
    // The side runs from height 1 to -1, so an unscaled cylinder is two units tall and one wide.
    AddBands(mesh, {{0.5f, 1.0f}, {0.5f, -1.0f}}, detail.segments);
    AddCap(mesh, 0.5f, 1.0f, true, detail.segments);
    AddCap(mesh, 0.5f, -1.0f, false, detail.segments);
    return mesh;
}

Mesh PrimitiveMeshes::Cone(Detail detail) {
    Mesh mesh;
    // The apex is a ring of radius 0, so each side quad shrinks to one triangle.
    AddBands(mesh, {{0.0f, 0.5f}, {0.5f, -0.5f}}, detail.segments);
    AddCap(mesh, 0.5f, -0.5f, false, detail.segments);
    return mesh;
}

Mesh PrimitiveMeshes::Capsule(Detail detail) {
    Mesh mesh;
    std::vector<Vec2> rings = HemisphereRings(0.5f, 0.5f, true, detail.capRings);
    const std::vector<Vec2> bottom = HemisphereRings(0.5f, -0.5f, false, detail.capRings);
    // The two equators, at heights 0.5 and -0.5, become neighbours in the joined list, so AddBands
    // makes the straight side between them with no code of its own.
    rings.insert(rings.end(), bottom.begin(), bottom.end());
    rings.front().x = 0.0f;
    rings.back().x = 0.0f;
    AddBands(mesh, rings, detail.segments);
    return mesh;
}

Mesh PrimitiveMeshes::Plane() {
    Mesh mesh;
    // One upward face, 10 by 10 units, with no underside.
    mesh.AddQuad({-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f});
    return mesh;
}

}  // namespace engine
