#include <gtest/gtest.h>

#include "engine/render/InstanceBatcher.h"

namespace engine {
namespace {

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
        EXPECT_EQ(TagOf(data), static_cast<float>(i));
        EXPECT_EQ(data.color[0], static_cast<float>(i));
        EXPECT_EQ(data.color[1], 0.5f);
        EXPECT_EQ(data.model[0], 1.0f);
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
    batcher.Add(Instance(6, 3.0f));
    batcher.Build();
    ASSERT_EQ(batcher.Batches().size(), 1u);
    batcher.Clear();
    batcher.Build();
    EXPECT_TRUE(batcher.Batches().empty());
    EXPECT_TRUE(batcher.Instances().empty());
}

}  // namespace
}  // namespace engine
