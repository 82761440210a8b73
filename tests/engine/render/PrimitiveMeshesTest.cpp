/*
 * Measures the primitive meshes instead of comparing them with stored vertex lists. One table of
 * expected shapes drives three parameterised tests, which look a mesh up by name and check its
 * extents, its normals, and its closedness and volume. The last check relies on two helpers, one
 * counting directed edges by vertex index and one summing signed volume. The plain tests cover
 * name lookup, the coarse meshes, and how Mesh welds corners and drops faces without area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/PrimitiveMeshes.h"

namespace engine {
namespace {

using Edge = std::pair<std::uint32_t, std::uint32_t>;

// Counts each directed edge of the welded mesh: a closed, consistently wound surface uses every
// edge once in each direction.
std::map<Edge, int> DirectedEdges(const Mesh& welded) {
    // Edges are told apart by vertex index, so corners must be welded first: the unwelded box has
    // 24 positions, and its neighbouring faces would share no index.
    std::map<Edge, int> edges;
    // Written as t + 2 < size because size() - 2 would wrap around to a huge unsigned number for
    // an empty mesh.
    for (std::size_t t = 0; t + 2 < welded.indices.size(); t += 3) {
        const std::uint32_t v[3] = {welded.indices[t], welded.indices[t + 1], welded.indices[t + 2]};
        for (int i = 0; i < 3; ++i) {
            ++edges[{v[i], v[(i + 1) % 3]}];
        }
    }
    return edges;
}

// Signed volume: positive when the faces wind outwards.
float Volume(const Mesh& mesh) {
    // Each triangle spans a tetrahedron with the origin, of signed volume a . (b x c) / 6. On a
    // closed surface the parts outside the solid cancel. In the unit box each of the 12 triangles
    // adds 1/12, which makes 1.
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]];
        const Vec3 b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

struct Shape {
    // Used for the lookup and as the suffix of the test's name, so it may hold only characters
    // GoogleTest accepts there.
    const char* name;
    Vec3 min;
    Vec3 max;
    bool closed;
    float volume;          // of the ideal solid
    float volumeFraction;  // at least this much of it: the facets cut some away
};

class PrimitiveShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, HaveTheirUnitSizeCentredOnTheOrigin) {
    const Shape shape = GetParam();
    const int index = PrimitiveMeshes::IndexOf(shape.name);
    // Stops here on an unknown name, before its -1 could reach Get.
    ASSERT_GE(index, 0);
    const MeshBounds bounds = PrimitiveMeshes::Get(index).Bounds();
    // Round outlines are polygons inside the circle: a little short across, never beyond.
    for (int axis = 0; axis < 3; ++axis) {
        // For a maximum of 0.5 this pair of checks and the next accept about 0.44 to 0.50001.
        EXPECT_NEAR(bounds.min[axis], shape.min[axis], 0.06f) << shape.name << " axis " << axis;
        EXPECT_NEAR(bounds.max[axis], shape.max[axis], 0.06f) << shape.name << " axis " << axis;
        EXPECT_GE(bounds.min[axis], shape.min[axis] - 1e-5f) << shape.name << " axis " << axis;
        EXPECT_LE(bounds.max[axis], shape.max[axis] + 1e-5f) << shape.name << " axis " << axis;
    }
    // Heights are exact.
    EXPECT_NEAR(bounds.min.y, shape.min.y, 1e-5f) << shape.name;
    EXPECT_NEAR(bounds.max.y, shape.max.y, 1e-5f) << shape.name;
}

TEST_P(PrimitiveShapes, NormalsAreUnitAndPointOutOfTheirFace) {
    const Shape shape = GetParam();
    for (const Mesh* mesh : {&PrimitiveMeshes::Get(PrimitiveMeshes::IndexOf(shape.name)),
                             &PrimitiveMeshes::GetCoarse(PrimitiveMeshes::IndexOf(shape.name))}) {
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        // The loop below reads three indices per step and tests only the first, so a leftover
        // index would make it read past the end.
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const Vec3 a = mesh->positions[mesh->indices[t]];
            const Vec3 b = mesh->positions[mesh->indices[t + 1]];
            const Vec3 c = mesh->positions[mesh->indices[t + 2]];
            // A triangle without area normalises to NaN, which fails the comparisons below.
            const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = mesh->normals[mesh->indices[t + static_cast<std::size_t>(k)]];
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
                // Flat shading: every corner carries its face's normal.
                EXPECT_GT(glm::dot(n, face), 0.999f) << shape.name << " triangle " << t / 3;
            }
            // Outwards: the face looks away from the centre of the (convex) solid.
            EXPECT_GE(glm::dot(face, (a + b + c) / 3.0f), -1e-5f) << shape.name << " triangle " << t / 3;
        }
    }
}

TEST_P(PrimitiveShapes, SolidsAreClosedAndWoundOutwards) {
    const Shape shape = GetParam();
    const Mesh& mesh = PrimitiveMeshes::Get(PrimitiveMeshes::IndexOf(shape.name));
    const auto edges = DirectedEdges(mesh.Welded());
    bool closed = true;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // A border edge has no reverse, and a flipped neighbour uses the same direction twice;
        // either one marks the mesh as not closed.
        closed = closed && count == 1 && back != edges.end() && back->second == 1;
    }
    EXPECT_EQ(closed, shape.closed) << shape.name;
    // The signed sum means a volume only for a closed surface, so the Plane's zeros are not
    // compared.
    if (shape.closed) {
        // For the sphere this asks for at least 0.5236 * 0.75, about 0.393.
        EXPECT_GE(Volume(mesh), shape.volume * shape.volumeFraction) << shape.name;
        EXPECT_LE(Volume(mesh), shape.volume + 1e-5f) << shape.name << ": facets lie inside the ideal solid";
    }
}

constexpr float kPi = 3.14159265f;
// The ideal volumes follow from radius 0.5. The cylinder is pi * 0.25 * 2 = pi / 2. The capsule is
// a cylinder of height 1, pi * 0.25, plus two half spheres, pi / 6.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(
        Shape{"Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1.0f, 0.99999f},
        Shape{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi / 6.0f, 0.75f},
        Shape{"Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, kPi * 0.5f, 0.9f},
        Shape{"Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi / 12.0f, 0.9f},
        Shape{"Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true, kPi*(0.25f + 1.0f / 6.0f), 0.8f},
        Shape{"Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<Shape>& param) { return std::string(param.param.name); });

// The outward check cannot tell up from down for a face through the origin, so the direction is
// fixed here.
TEST(PrimitiveMeshesTest, PlaneFacesUp) {
    const Mesh& plane = PrimitiveMeshes::Get(PrimitiveMeshes::IndexOf("Plane"));
    for (const Vec3& n : plane.normals) {
        EXPECT_EQ(n, Vec3(0.0f, 1.0f, 0.0f));
    }
}

TEST(PrimitiveMeshesTest, NamesAreExactAndUnknownOnesAreNotFound) {
    // Pins the position in the list as well as the name; the lookup is case-sensitive.
    EXPECT_EQ(PrimitiveMeshes::IndexOf("Capsule"), 4);
    EXPECT_EQ(PrimitiveMeshes::IndexOf("box"), -1);
    EXPECT_EQ(PrimitiveMeshes::IndexOf(""), -1);
    EXPECT_THROW(PrimitiveMeshes::Get(PrimitiveMeshes::kCount), std::out_of_range);
}

TEST(PrimitiveMeshesTest, CoarseMeshesHaveFewerTrianglesForCurvedShapes) {
    for (const char* name : {"Sphere", "Cylinder", "Cone", "Capsule"}) {
        const int index = PrimitiveMeshes::IndexOf(name);
        EXPECT_LT(PrimitiveMeshes::GetCoarse(index).TriangleCount(),
                  PrimitiveMeshes::Get(index).TriangleCount())
            << name;
    }
}

TEST(MeshTest, WeldingMergesSharedCornersAndKeepsTheTriangles) {
    const Mesh box = PrimitiveMeshes::Box();
    const Mesh welded = box.Welded();
    EXPECT_EQ(box.positions.size(), 24u);
    EXPECT_EQ(welded.positions.size(), 8u);
    // The corners are compared in index order, so this also shows that triangle order and winding
    // survive the weld.
    ASSERT_EQ(welded.indices.size(), box.indices.size());
    for (std::size_t i = 0; i < box.indices.size(); ++i) {
        EXPECT_EQ(welded.positions[welded.indices[i]], box.positions[box.indices[i]]);
    }
    // A welded box corner belongs to three faces and could not carry all three flat normals.
    EXPECT_TRUE(welded.normals.empty());
}

TEST(MeshTest, CollapsedQuadCornersBecomeTrianglesAndEmptyOnesVanish) {
    Mesh mesh;
    const Vec3 pole(0.0f, 1.0f, 0.0f);
    // Of the two halves of this quad, the one holding both poles has no area, so one triangle is
    // left.
    mesh.AddQuad(pole, pole, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    mesh.AddTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});  // no area
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    // The rejected triangle must not leave its vertices behind either.
    EXPECT_EQ(mesh.positions.size(), 3u);
}

}  // namespace
}  // namespace engine
