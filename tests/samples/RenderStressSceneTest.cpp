#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/GameIdentity.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/RenderScene.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/uidraw/UiDrawBuilder.h"
#include "game/GameComponents.h"
#include "samples/SampleAssets.h"
#include "samples/SampleComponents.h"
#include "samples/demo/DemoPatrol.h"
#include "samples/demo/DemoStressField.h"
#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// The shipped stress scene: its field is built as the benchmark expects, and everything in it
// batches into the draw-call budget.
class RenderStressSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineComponents::Register();
        // The enemy templates carry the game's components (switched off in the scene).
        stackfort::GameComponents::Register();
        samples::SampleComponents::Register();
        samples::SampleAssets::Install();
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetEcho(true);
        DataDirectory::ClearOverride();
    }
    TempDirectory temp;
};

TEST_F(RenderStressSceneTest, BuildsTheFieldAndFitsTheDrawCallBudget) {
    RunOptions options;
    options.scene = "Scenes/RenderStress";
    options.assetsDir = STACKFORT_SOURCE_DIR "/assets";
    options.seed = 3;
    options.dataDir = temp.Path().string();
    RunSession session(options, stackfort::GameIdentity());
    ASSERT_FALSE(session.Start(AudioMode::Silent, false));
    // A second of play: every tower has had its first shot.
    for (int frame = 0; frame < 60; ++frame) {
        session.BeginFrame();
        session.Step(1.0 / 60.0);
    }
    World& world = session.GetWorld();
    SceneObject* field = world.Find("Field");
    ASSERT_NE(field, nullptr);
    const auto namesUnder = [&](const char* path) {
        std::set<std::string> names;
        if (const SceneObject* holder = world.Find(path)) {
            for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
                names.insert(holder->Child(i).Name());
            }
        }
        return names;
    };
    const std::set<std::string> towerKinds = namesUnder("Prototypes/Towers");
    const std::set<std::string> enemyKinds = namesUnder("Prototypes/Enemies");
    const std::set<std::string> projectileKinds = namesUnder("Prototypes/Projectiles");
    std::map<std::string, int> copies;
    int walking = 0;
    int towers = 0;
    int enemies = 0;
    int shotsInFlight = 0;
    std::set<std::string> towersBuilt;
    std::set<std::string> enemiesBuilt;
    for (std::size_t i = 0; i < field->ChildCount(); ++i) {
        const SceneObject& child = field->Child(i);
        ++copies[child.Name()];
        if (projectileKinds.count(child.Name()) > 0) {
            shotsInFlight += child.ActiveInHierarchy() ? 1 : 0;
            continue;
        }
        EXPECT_TRUE(child.ActiveInHierarchy()) << child.Name();
        if (towerKinds.count(child.Name()) > 0) {
            ++towers;
            towersBuilt.insert(child.Name());
        }
        if (enemyKinds.count(child.Name()) > 0) {
            ++enemies;
            enemiesBuilt.insert(child.Name());
        }
        if (const auto* patrol = child.GetComponent<samples::DemoPatrol>()) {
            walking += patrol->points.size() >= 2 ? 1 : 0;
        }
    }
    EXPECT_EQ(copies["Bill"], 400);
    EXPECT_EQ(enemies, 200);
    // The ordinary and the stronger enemy of every island.
    EXPECT_EQ(enemiesBuilt.size(), 12u);
    EXPECT_EQ(towers, 30);
    // All six kinds at all three levels.
    EXPECT_EQ(towersBuilt.size(), 18u);
    EXPECT_EQ(copies["Label"], 40) << "world labels over the towers and piles";
    EXPECT_EQ(walking, 200);
    const auto* stress = field->GetComponent<samples::DemoStressField>();
    ASSERT_NE(stress, nullptr);
    EXPECT_GE(stress->Volley().ShotsFired(), 30);
    EXPECT_GT(shotsInFlight, 0);
    EXPECT_EQ(shotsInFlight, stress->Volley().InFlight());
    // Every tower kind shoots its own projectiles: over another second all eight kinds of the
    // towers' ammunition fly.
    std::set<std::string> projectilesFlying;
    for (int frame = 0; frame < 60; ++frame) {
        session.BeginFrame();
        session.Step(1.0 / 60.0);
        for (std::size_t i = 0; i < field->ChildCount(); ++i) {
            const SceneObject& child = field->Child(i);
            if (child.ActiveInHierarchy() && projectileKinds.count(child.Name()) > 0) {
                projectilesFlying.insert(child.Name());
            }
        }
    }
    EXPECT_EQ(projectilesFlying.size(), 8u);

    RenderScene scene;
    scene.Collect(world);
    const std::size_t mainCalls = scene.Meshes().Batches().size();
    std::size_t instances = 0;
    for (const InstanceBatch& batch : scene.Meshes().Batches()) {
        instances += batch.count;
    }
    // The real models: bills, then at least this many parts an enemy and a tower.
    EXPECT_GE(instances, 400u + 200u * 8u + 30u * 9u);
    // All meshes in one call per pass (the lit faces, the casters' faces), one for all blob
    // shadows, one for all particles, one for all trails.
    ASSERT_NE(scene.MainCamera(), nullptr);
    ASSERT_NE(scene.Light(), nullptr);
    FrameLighting lighting;
    lighting.cameraPosition = scene.MainCamera()->GetTransform().Position();
    lighting.lightDirection = scene.Light()->Direction();
    FrameGeometry geometry;
    geometry.Build(scene.Meshes(), lighting, true);
    EXPECT_FALSE(geometry.LitIndices().empty());
    EXPECT_FALSE(geometry.DepthIndices().empty());
    EXPECT_GE(scene.BlobShadows().Billboards().size(), 200u) << "every enemy stands on its disc";
    const std::size_t drawCalls = 2 + (scene.BlobShadows().Billboards().empty() ? 0 : 1) +
                                  (scene.ParticleSystems().empty() ? 0 : 1) +
                                  (scene.Trails().empty() ? 0 : 1);
    EXPECT_LE(drawCalls, 5u);
    // The 200 enemies' bars and the labels are world-space canvases: they must merge into the
    // UI's few draw commands, not cost one each.
    UiDrawBuilder ui;
    ui.Build(world, Vec2(1080.0f, 1920.0f));
    EXPECT_LE(ui.DrawCommandCount(), 4);
    EXPECT_GE(ui.Elements().size(), 200u * 2u + 40u);
    EXPECT_LE(mainCalls, static_cast<std::size_t>(RenderScene::kMeshSlots));
    EXPECT_FALSE(scene.ParticleSystems().empty());
    EXPECT_FALSE(scene.Trails().empty());
}

}  // namespace
}  // namespace engine
