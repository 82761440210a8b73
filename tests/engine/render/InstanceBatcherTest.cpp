/*
 * Checks how InstanceBatcher packs mesh instances into one array with a batch, a range of that
 * array, for each mesh in use. Add collects instances, Build groups them by mesh with shadow
 * casters in front, and Cull, called after Build, drops what neither the camera nor the shadow map
 * needs and reorders the rest. The tests mark instances with a number in their data and read it
 * back to follow them through the reordering.
 */
#include <gtest/gtest.h>

#include "engine/render/InstanceBatcher.h"

#include <array>
#include <vector>

namespace engine {
namespace {

// The tag goes into both the x translation and the red channel, so a test can replace the matrix
// and still recognise the instance by colour.
MeshInstance Instance(int mesh, float tag, bool casts = true, bool receives = true) {
    MeshInstance i;
    i.mesh = mesh;
    i.model = glm::translate(Mat4(1.0f), Vec3(tag, 0.0f, 0.0f));
    i.color = Color{tag, 0.5f, 0.25f, 1.0f};
    i.castShadows = casts;
    i.receiveShadows = receives;
    return i;
}

// The tag survives in the packed data as the translation's x (column 3) and the red channel.
float TagOf(const InstanceData& data) {
    // Matrices are stored column by column, so element 12 opens the fourth column, the
    // translation.
    return data.model[12];
}

TEST(InstanceBatcherTest, ManyRenderersOfOneMeshMakeOneBatch) {
    InstanceBatcher batcher(6);
    for (int i = 0; i < 400; ++i) {
        batcher.Add(Instance(0, static_cast<float>(i)));
    }
    batcher.Build();
    ASSERT_EQ(batcher.Batches().size(), 1u);
    EXPECT_EQ(batcher.Batches()[0].count, 400u);
    EXPECT_EQ(batcher.Batches()[0].casterCount, 400u);
    ASSERT_EQ(batcher.Instances().size(), 400u);
    for (int i = 0; i < 400; ++i) {
        const InstanceData& data = batcher.Instances()[static_cast<std::size_t>(i)];
        // Exact comparison is fine here, as whole numbers this small have exact float values.
        EXPECT_EQ(TagOf(data), static_cast<float>(i));
        EXPECT_EQ(data.color[0], static_cast<float>(i));
        EXPECT_EQ(data.color[1], 0.5f);
        EXPECT_EQ(data.model[0], 1.0f);
        // The first parameter is 1 for an instance that receives shadows and 0 for one that
        // doesn't.
        EXPECT_EQ(data.params[0], 1.0f);
    }
}

TEST(InstanceBatcherTest, MixedMeshesGroupWithCastersFirstAndTheLastMeshAtTheEnd) {
    InstanceBatcher batcher(6);
    // Interleaved: sphere (1), plane (5), box (0), a non-casting sphere, a non-receiving box.
    batcher.Add(Instance(1, 1.0f));
    batcher.Add(Instance(5, 2.0f, false));
    batcher.Add(Instance(1, 3.0f, false));
    batcher.Add(Instance(0, 4.0f, true, false));
    batcher.Add(Instance(1, 5.0f));
    batcher.Add(Instance(0, 6.0f));
    batcher.Build(5);

    const auto& batches = batcher.Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].mesh, 0);
    EXPECT_EQ(batches[1].mesh, 1);
    EXPECT_EQ(batches[2].mesh, 5);
    // Batches lie back to back, so each one starts where the previous ends: 0, then 0 + 2 = 2,
    // then 2 + 3 = 5.
    EXPECT_EQ(batches[0].first, 0u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[0].casterCount, 2u);
    EXPECT_EQ(batches[1].first, 2u);
    EXPECT_EQ(batches[1].count, 3u);
    EXPECT_EQ(batches[1].casterCount, 2u);
    EXPECT_EQ(batches[2].first, 5u);
    EXPECT_EQ(batches[2].casterCount, 0u);

    std::vector<float> order;
    for (const InstanceData& data : batcher.Instances()) {
        order.push_back(TagOf(data));
    }
    // Casters first within a mesh, otherwise in the order added.
    EXPECT_EQ(order, (std::vector<float>{4.0f, 6.0f, 1.0f, 5.0f, 3.0f, 2.0f}));
    EXPECT_EQ(batcher.Instances()[0].params[0], 0.0f);  // the box that receives no shadows
}

TEST(InstanceBatcherTest, RebuildingAfterClearForgetsTheLastFrame) {
    InstanceBatcher batcher(6);
    batcher.Add(Instance(2, 1.0f));
    batcher.Add(Instance(-1, 2.0f));  // not a mesh: ignored
    // With six mesh slots the valid indices are 0 to 5, so 6 is ignored just like -1.
    batcher.Add(Instance(6, 3.0f));
    batcher.Build();
    ASSERT_EQ(batcher.Batches().size(), 1u);
    batcher.Clear();
    batcher.Build();
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Instances().empty());
}

// Culling against a camera at the origin looking down -z (90 degrees wide, 1 to 100 deep) and a
// shadow box 20 units wide around (80, 0, -20), off to the camera's right.
class InstanceCullingTest : public ::testing::Test {
protected:
    // At 90 degrees and a square aspect, the view reaches as far to each side as it is deep: at z
    // = -30 it spans x from -30 to 30.
    static Mat4 Camera() { return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f); }
    static Mat4 ShadowBox() {
        // The translation brings (80, 0, -20) to the origin before the projection, so the box
        // covers x 70 to 90, y -10 to 10 and z -30 to -10.
        return glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f) *
               glm::translate(Mat4(1.0f), Vec3(-80.0f, 0.0f, 20.0f));
    }
    static MeshInstance At(Vec3 position, float scale, bool casts, float tag) {
        MeshInstance i = Instance(0, 0.0f, casts);
        // This overwrites the translation that Instance set, which leaves the red channel as the
        // only place for the tag.
        i.model = glm::scale(glm::translate(Mat4(1.0f), position), Vec3(scale));
        i.color.r = tag;
        return i;
    }
    // One bounding radius for each mesh slot, at scale 1; the instance's own scale has to be
    // applied on top.
    static constexpr std::array<float, 6> kRadii{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

TEST_F(InstanceCullingTest, KeepsWhatTheCameraOrTheShadowMapSees) {
    struct Case {
        const char* what;
        Vec3 position;
        float scale;
        bool casts;
        bool kept;
        bool shadowOnly;
    };
    // The scaled case shows why the radius must grow with the model: (60, 0, -30) lies (60 - 30) /
    // sqrt(2), about 21.2, outside the right plane, so radius 25 reaches in where radius 1 would
    // not. At (80, 0, -60) both tests fail, being about 14.1 outside the view and too deep for the
    // shadow box.
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 1, true, true, false},
        {"ahead, casting nothing", {0, 0, -10}, 1, false, true, false},
        {"behind the camera", {0, 0, 10}, 1, true, false, false},
        {"beyond the far plane", {0, 0, -120}, 1, true, false, false},
        {"off to the right of both", {80, 0, -60}, 1, true, false, false},
        {"right of the view but reaching into it", {60, 0, -30}, 25, true, true, false},
        {"in the shadow box only", {80, 5, -20}, 1, true, true, true},
        {"in the shadow box only, casting nothing", {80, 5, -20}, 1, false, false, false},
    };
    InstanceBatcher batcher(6);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The case's index is its tag, so the surviving order can be read back as case numbers.
        batcher.Add(At(cases[i].position, cases[i].scale, cases[i].casts, static_cast<float>(i)));
    }
    batcher.Build();
    const Mat4 shadow = ShadowBox();
    batcher.Cull(Camera(), &shadow, kRadii);

    ASSERT_EQ(batcher.Batches().size(), 1u);
    const InstanceBatch& batch = batcher.Batches()[0];
    std::vector<std::size_t> keptOrder;
    for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
        keptOrder.push_back(static_cast<std::size_t>(batcher.Instances()[i].color[0]));
    }
    // Shadow-only casters first, then the casters the camera sees, then the rest it sees.
    EXPECT_EQ(keptOrder, (std::vector<std::size_t>{6, 0, 5, 1}));
    // The order makes each use one unbroken run: the first three instances cast shadows, and those
    // after the first are what the camera sees. The caster count therefore includes the
    // shadow-only one.
    EXPECT_EQ(batch.shadowOnlyCount, 1u);
    EXPECT_EQ(batch.casterCount, 3u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const bool kept = std::find(keptOrder.begin(), keptOrder.end(), i) != keptOrder.end();
        EXPECT_EQ(kept, cases[i].kept) << cases[i].what;
    }
}

TEST_F(InstanceCullingTest, WithoutAShadowPassOnlyTheCameraCounts) {
    InstanceBatcher batcher(6);
    batcher.Add(At({80, 5, -20}, 1, true, 0.0f));
    batcher.Add(At({0, 0, -10}, 1, true, 1.0f));
    // The near plane is at z = -1, exactly one radius away, so merely touching the view is enough
    // to be kept.
    batcher.Add(Instance(1, 0.0f));  // a sphere at the origin, inside the near plane's reach
    batcher.Build();
    // A null shadow matrix means no shadow pass, so the caster at (80, 5, -20), kept as
    // shadow-only in the test above, is now dropped.
    batcher.Cull(Camera(), nullptr, kRadii);
    ASSERT_EQ(batcher.Batches().size(), 2u);
    EXPECT_EQ(batcher.Batches()[0].count, 1u);
    EXPECT_EQ(batcher.Batches()[0].shadowOnlyCount, 0u);
    EXPECT_EQ(batcher.Instances()[0].color[0], 1.0f);
    EXPECT_EQ(batcher.Batches()[1].mesh, 1);
    // Culling closes the gap: the sphere's batch moves from index 2 to 1 once a box is gone.
    EXPECT_EQ(batcher.Batches()[1].first, 1u);
}

}  // namespace
}  // namespace engine
