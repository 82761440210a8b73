#include <gtest/gtest.h>

#include "engine/render/FrameGeometry.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/InstanceBatcher.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"

namespace engine {
namespace {

const int kBox = PrimitiveMeshes::IndexOf("Box");
const int kPlane = PrimitiveMeshes::IndexOf("Plane");

MeshInstance Part(int mesh, const Mat4& model, Color color = Color{1.0f, 0.5f, 0.25f, 1.0f},
                  bool casts = true, bool receives = true) {
    MeshInstance i;
    i.mesh = mesh;
    i.model = model;
    i.color = color;
    i.castShadows = casts;
    i.receiveShadows = receives;
    return i;
}

FrameLighting SeenFrom(Vec3 camera, Vec3 lightDirection = Vec3(0.0f, -1.0f, 0.0f)) {
    FrameLighting lighting;
    lighting.cameraPosition = camera;
    lighting.lightDirection = glm::normalize(lightDirection);
    lighting.lightColor = Vec3(0.8f);
    lighting.ambient = Vec3(0.4f);
    return lighting;
}

Vec3 PositionOf(const LitVertex& v) {
    return Vec3(v.position[0], v.position[1], v.position[2]);
}

float Decoded(std::uint16_t channel) {
    return static_cast<float>(channel) / 65535.0f * LitVertex::kColorRange;
}

// The outward direction of the box face whose four corners start at vertex `first`: the axis
// along which all of them agree.
std::string BoxFaceAt(const FrameGeometry& geometry, std::size_t first, Vec3 centre) {
    const auto& vertices = geometry.LitVertices();
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = PositionOf(vertices[first])[axis] - centre[axis];
        bool shared = true;
        for (std::size_t k = first; k < first + 4; ++k) {
            shared = shared && std::abs(PositionOf(vertices[k])[axis] - centre[axis] - offset) < 1e-5f;
        }
        if (shared) {
            return std::string(offset > 0.0f ? "+" : "-") + "XYZ"[axis];
        }
    }
    return "?";
}

// The faces' outward directions, from the corners each face was emitted with.
std::set<std::string> BoxFacesOf(const FrameGeometry& geometry, Vec3 centre) {
    std::set<std::string> faces;
    for (std::size_t first = 0; first + 4 <= geometry.LitVertices().size(); first += 4) {
        faces.insert(BoxFaceAt(geometry, first, centre));
    }
    return faces;
}

// The faces that `count` indices from `first` on draw.
std::set<std::string> BoxFacesDrawn(const FrameGeometry& geometry, std::size_t first, std::size_t count,
                                    Vec3 centre) {
    std::set<std::string> faces;
    for (std::size_t i = first; i < first + count; ++i) {
        const std::uint32_t vertex = geometry.LitIndices()[i];
        faces.insert(BoxFaceAt(geometry, vertex - vertex % 4, centre));
    }
    return faces;
}

FrameGeometry Built(const std::vector<MeshInstance>& parts, const FrameLighting& lighting,
                    bool casters = true) {
    InstanceBatcher batcher(RenderScene::kMeshSlots);
    for (const MeshInstance& part : parts) {
        batcher.Add(part);
    }
    batcher.Build(kPlane);
    FrameGeometry geometry;
    geometry.Build(batcher, lighting, casters);
    return geometry;
}

TEST(FrameGeometryTest, KeepsOnlyTheFacesTurnedToTheCamera) {
    struct Case {
        const char* what;
        Mat4 model;
        Vec3 camera;
        std::set<std::string> faces;
    };
    const Mat4 atOrigin(1.0f);
    const Mat4 mirrored = glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    const Mat4 turned = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f));
    const Mat4 moved = glm::translate(Mat4(1.0f), Vec3(5.0f, 0.0f, 0.0f));
    const Case cases[] = {
        {"straight ahead", atOrigin, {0, 0, 10}, {"+Z"}},
        {"from a corner", atOrigin, {10, 10, 10}, {"+X", "+Y", "+Z"}},
        {"from below, behind", atOrigin, {0, -10, -10}, {"-Y", "-Z"}},
        {"mirrored in x, from +x", mirrored, {10, 0, 0}, {"+X"}},
        {"turned a quarter, from +x", turned, {10, 0, 0}, {"+X"}},
        {"moved beside the camera's line", moved, {0, 0, 10}, {"-X", "+Z"}},
    };
    for (const Case& c : cases) {
        const FrameGeometry geometry = Built({Part(kBox, c.model)}, SeenFrom(c.camera));
        EXPECT_EQ(BoxFacesOf(geometry, Vec3(c.model[3])), c.faces) << c.what;
        // A box face is one quad: four corners, two triangles.
        EXPECT_EQ(geometry.LitVertices().size(), c.faces.size() * 4) << c.what;
        EXPECT_EQ(geometry.LitIndices().size(), c.faces.size() * 6) << c.what;
    }
}

// The shadow lookup is skipped where a shadow cannot change the face: without sun on it, or
// on a renderer that receives no shadows. Those faces come first in the indices.
TEST(FrameGeometryTest, FacesAShadowCannotChangeComeFirstAndSkipTheLookup) {
    struct Case {
        const char* what;
        Vec3 lightDirection;
        bool receives;
        std::set<std::string> unshadowed;
        std::set<std::string> shadowed;
    };
    const Case cases[] = {
        {"sun from +x above", {-1, -1, 0}, true, {"+Z"}, {"+X", "+Y"}},
        {"sun from behind", {0, 0, 1}, true, {"+X", "+Y", "+Z"}, {}},
        {"sun from +x above, receives none", {-1, -1, 0}, false, {"+X", "+Y", "+Z"}, {}},
    };
    for (const Case& c : cases) {
        const FrameGeometry geometry =
            Built({Part(kBox, Mat4(1.0f), Color{1.0f, 0.5f, 0.25f, 1.0f}, true, c.receives)},
                  SeenFrom({10, 10, 10}, c.lightDirection));
        const std::size_t split = geometry.UnshadowedIndexCount();
        const std::size_t total = geometry.LitIndices().size();
        ASSERT_LE(split, total) << c.what;
        EXPECT_EQ(BoxFacesDrawn(geometry, 0, split, Vec3(0.0f)), c.unshadowed) << c.what;
        EXPECT_EQ(BoxFacesDrawn(geometry, split, total - split, Vec3(0.0f)), c.shadowed) << c.what;
        EXPECT_EQ(total, 3u * 6u) << c.what;
    }
}

TEST(FrameGeometryTest, LightsEachFaceWithTheSkyTheSunAndTheRim) {
    // Seen from straight above with the sun overhead: the top face takes the full sky and sun and
    // no rim; a face seen from a steep angle gains rim light.
    const Color colour{1.0f, 0.5f, 0.25f, 1.0f};
    const FrameGeometry top = Built({Part(kBox, Mat4(1.0f), colour)}, SeenFrom({0, 10, 0}));
    ASSERT_EQ(top.LitVertices().size(), 4u);
    for (const LitVertex& v : top.LitVertices()) {
        EXPECT_NEAR(Decoded(v.ambient[0]), 1.0f * 0.4f, 1e-3f);
        EXPECT_NEAR(Decoded(v.ambient[1]), 0.5f * 0.4f, 1e-3f);
        EXPECT_NEAR(Decoded(v.sun[0]), 0.8f, 1e-3f);
        EXPECT_NEAR(Decoded(v.sun[2]), 0.25f * 0.8f, 1e-3f);
        EXPECT_EQ(v.sun[3], 65535) << "receives shadows";
    }

    // From the side with the sun overhead: the side face gets no sun, a darker sky (it faces
    // sideways) and, seen from the origin along its normal, no rim.
    const FrameGeometry side = Built({Part(kBox, Mat4(1.0f), colour)}, SeenFrom({0, 0, 10}));
    ASSERT_EQ(side.LitVertices().size(), 4u);
    const LitVertex& v = side.LitVertices()[0];
    EXPECT_NEAR(Decoded(v.ambient[0]), 0.4f * (0.55f + 0.45f * 0.5f), 1e-3f);
    EXPECT_EQ(v.sun[0], 0);

    // A camera far off the face's normal sees its rim glow: 0.12 * (1 - cos)^3 on top.
    const Vec3 camera(0.0f, 10.0f, 1.0f);
    const FrameGeometry angled = Built({Part(kBox, Mat4(1.0f), Color{0, 0, 0, 1})}, SeenFrom(camera));
    const float cosine = glm::dot(Vec3(0, 0, 1), glm::normalize(camera));
    const float rim = 0.12f * std::pow(1.0f - cosine, 3.0f);
    bool sawSide = false;
    for (const LitVertex& corner : angled.LitVertices()) {
        if (corner.position[2] == 0.5f && corner.position[1] == -0.5f) {
            sawSide = true;
            EXPECT_NEAR(Decoded(corner.ambient[0]), rim, 1e-4f);
            EXPECT_GT(rim, 0.05f);
        }
    }
    EXPECT_TRUE(sawSide);
}

TEST(FrameGeometryTest, ShadowLookupsSitOffTheFaceAndNonReceiversAreMarked) {
    FrameLighting lighting = SeenFrom({0, 10, 0});
    lighting.normalOffset = 0.25f;
    const FrameGeometry geometry = Built({Part(kBox, Mat4(1.0f), Color{1, 1, 1, 1}, true, false)}, lighting);
    ASSERT_FALSE(geometry.LitVertices().empty());
    for (const LitVertex& v : geometry.LitVertices()) {
        EXPECT_FLOAT_EQ(v.shadowPoint[1], v.position[1] + 0.25f);
        EXPECT_FLOAT_EQ(v.shadowPoint[0], v.position[0]);
        EXPECT_EQ(v.sun[3], 0) << "receives no shadows";
    }
}

TEST(FrameGeometryTest, CastersGiveTheShadowMapTheirFacesTurnedToTheLight) {
    const Mat4 left = glm::translate(Mat4(1.0f), Vec3(-3.0f, 0.0f, 0.0f));
    const Mat4 right = glm::translate(Mat4(1.0f), Vec3(3.0f, 0.0f, 0.0f));
    const std::vector<MeshInstance> parts{Part(kBox, left), Part(kBox, right, Color{}, false)};
    const FrameGeometry geometry = Built(parts, SeenFrom({0, 10, 10}));
    // The sun straight down: only the casting box's top (two triangles) goes into the map.
    ASSERT_EQ(geometry.DepthIndices().size(), 6u);
    for (const std::uint32_t index : geometry.DepthIndices()) {
        EXPECT_FLOAT_EQ(geometry.DepthVertices()[index * 3 + 1], 0.5f);
        EXPECT_LT(geometry.DepthVertices()[index * 3], 0.0f) << "the caster on the left";
    }
    // A slanted sun lights two more faces of the box.
    const FrameGeometry slanted = Built(parts, SeenFrom({0, 10, 10}, Vec3(-1.0f, -1.0f, -1.0f)));
    EXPECT_EQ(slanted.DepthIndices().size(), 18u);
    // No shadow pass this frame: no casters at all.
    EXPECT_TRUE(Built(parts, SeenFrom({0, 10, 10}), false).DepthIndices().empty());
}

TEST(FrameGeometryTest, NearerPartsComeFirstAndTheGroundLast) {
    // Added far to near, the ground among them; the camera sits at +z.
    std::vector<MeshInstance> parts;
    for (const float z : {-20.0f, -10.0f, 0.0f}) {
        parts.push_back(Part(kBox, glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, z))));
        if (z == -10.0f) {
            parts.push_back(
                Part(kPlane, glm::translate(Mat4(1.0f), Vec3(0.0f, -0.5f, 0.0f)), Color{}, false));
        }
    }
    const FrameGeometry geometry = Built(parts, SeenFrom({0, 2, 10}));
    std::vector<float> order;
    for (const LitVertex& v : geometry.LitVertices()) {
        const float key = v.position[1] == -0.5f && std::abs(v.position[0]) == 5.0f ? 99.0f : v.position[2];
        if (order.empty() || std::abs(order.back() - key) > 1.0f) {
            order.push_back(key);
        }
    }
    // Each box's faces lie within half a unit of its centre.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_NEAR(order[0], 0.0f, 0.5f);
    EXPECT_NEAR(order[1], -10.0f, 0.5f);
    EXPECT_NEAR(order[2], -20.0f, 0.5f);
    EXPECT_EQ(order[3], 99.0f) << "the ground plane last";
}

}  // namespace
}  // namespace engine
