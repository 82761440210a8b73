/*
 * Builds small worlds of objects with render components, lets the scene collect them and reads
 * back what it would draw: mesh batches, instance matrices, blob discs, camera, light, particles
 * and trails. The tests share one rhythm: change components, call Collect, then inspect the scene,
 * since a change is looked for only after a new Collect. The fixture gives each test its own
 * world, scene and log capture, plus helpers to add a renderer and to count the instances of a
 * mesh.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"
#include "engine/services/LogCapture.h"

namespace engine {
namespace {

class RenderSceneTest : public ::testing::Test {
protected:
    // The mesh is given by name and not checked here; an unknown name shows up only at Collect.
    // The returned reference lets a test change the component later.
    MeshRenderer& Renderer(SceneObject& object, std::string mesh) {
        auto& r = object.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        return r;
    }
    // Compares the batch's slot with the plain primitive index. Small curved parts are batched
    // under a different, coarse slot, so they would not be counted here.
    std::size_t InstancesOf(const char* mesh) {
        const int index = PrimitiveMeshes::IndexOf(mesh);
        for (const InstanceBatch& batch : scene.Meshes().Batches()) {
            if (batch.mesh == index) {
                return batch.count;
            }
        }
        return 0;
    }
    // Members are built in this order and destroyed in reverse, so the capture exists for the
    // whole life of the world and the scene.
    LogCapture log;
    World world;
    RenderScene scene;
};

TEST_F(RenderSceneTest, RenderersDrawOnlyWhileEnabledAndActiveInTheHierarchy) {
    SceneObject& model = world.CreateObject("Model");
    SceneObject& part = world.CreateObject("Part", &model.GetTransform());
    MeshRenderer& box = Renderer(part, "Box");
    Renderer(model, "Sphere");
    scene.Collect(world);
    EXPECT_EQ(InstancesOf("Box"), 1u);
    EXPECT_EQ(InstancesOf("Sphere"), 1u);

    box.SetEnabled(false);
    scene.Collect(world);
    EXPECT_EQ(InstancesOf("Box"), 0u);
    box.SetEnabled(true);
    model.SetActive(false);  // switches the child off too
    scene.Collect(world);
    // The batch list itself is empty; no batch with a count of zero stays behind.
    EXPECT_TRUE(scene.Meshes().Batches().empty());
    model.SetActive(true);
    scene.Collect(world);
    // The part's own switches were never turned off by its parent, so it returns with the parent.
    EXPECT_EQ(InstancesOf("Box"), 1u);
}

TEST_F(RenderSceneTest, ChildMatricesComposeLikeTheTransforms) {
    SceneObject& model = world.CreateObject("Model");
    model.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    model.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    model.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject& part = world.CreateObject("Arm", &model.GetTransform());
    // The parent's scale of 2 turns this offset of 0.5 into a distance of 1 from the parent's
    // position.
    part.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    part.GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 10.0f});
    part.GetTransform().SetLocalScale({0.2f, 1.0f, 0.4f});
    Renderer(part, "Capsule");
    scene.Collect(world);
    ASSERT_EQ(scene.Meshes().Instances().size(), 1u);
    const InstanceData& data = scene.Meshes().Instances()[0];
    const Mat4 expected = part.GetTransform().LocalToWorldMatrix();
    // GLM matrices are indexed by column, then row, and the instance data is laid out column after
    // column: element 12 is expected[3][0], the x of the translation.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(data.model[i], expected[i / 4][i % 4], 1e-5f) << i;
    }
}

TEST_F(RenderSceneTest, AnUnknownMeshIsReportedOnceWithItsObjectAndSkipped) {
    SceneObject& crate = world.CreateObject("Crate");
    MeshRenderer& renderer = Renderer(crate, "Cube");
    Renderer(world.CreateObject("Ok"), "Box");
    scene.Collect(world);
    // The second Collect meets the same bad name again and must not add a second report.
    scene.Collect(world);
    EXPECT_EQ(InstancesOf("Box"), 1u);
    int reports = 0;
    for (const LogLine& line : log.Lines()) {
        // A line adds 1 only if it is an error that quotes both the object and the mesh name.
        reports += line.level == LogLevel::Error && line.text.find("'Crate'") != std::string::npos &&
                   line.text.find("'Cube'") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    // Fixed at run time, it draws.
    renderer.mesh = "Box";
    scene.Collect(world);
    EXPECT_EQ(InstancesOf("Box"), 2u);
}

TEST_F(RenderSceneTest, CameraLightAndEffectsAreFoundLikeTheEngineFindsThem) {
    SceneObject& first = world.CreateObject("First");
    // Created first but untagged, so a search going by order alone would pick the wrong camera.
    first.AddComponent<Camera>();
    SceneObject& main = world.CreateObject("Main");
    main.SetTag(Camera::kMainTag);
    Camera& mainCamera = main.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");
    // The disabled light comes before the enabled one on the same object, so taking the first
    // light found would fail.
    DirectionalLight& off = sun.AddComponent<DirectionalLight>();
    off.SetEnabled(false);
    DirectionalLight& on = sun.AddComponent<DirectionalLight>();
    SceneObject& fx = world.CreateObject("Fx");
    auto& particles = fx.AddComponent<ParticleSystem>();
    // Keeps the system empty until Emit is called below.
    particles.playOnAwake = false;
    auto& trail = fx.AddComponent<TrailRenderer>();

    scene.Collect(world);
    EXPECT_EQ(scene.MainCamera(), &mainCamera);
    EXPECT_EQ(scene.MainCamera(), Camera::Main());
    EXPECT_EQ(scene.Light(), &on);
    // Nothing to draw yet: no live particles, a trail of one point.
    EXPECT_TRUE(scene.ParticleSystems().empty());
    EXPECT_TRUE(scene.Trails().empty());

    // The trail is advanced at two places one unit apart, which gives it a stretch to draw.
    particles.Emit(3);
    fx.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    trail.Advance(0.1f);
    fx.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    trail.Advance(0.1f);
    scene.Collect(world);
    EXPECT_EQ(scene.ParticleSystems().size(), 1u);
    EXPECT_EQ(scene.Trails().size(), 1u);
}

TEST_F(RenderSceneTest, BlobShadowsLieFlatUnderTheirObjectsAtTheirScale) {
    SceneObject& enemy = world.CreateObject("Enemy");
    // The negative height also shows that this disc follows its object, as onGround is not set.
    enemy.GetTransform().SetPosition({2.0f, -0.5f, 3.0f});  // sinking after its death
    enemy.GetTransform().SetLocalScale({1.5f, 3.0f, 2.0f});
    BlobShadow& feet = enemy.AddComponent<BlobShadow>();
    feet.size = 0.8f;
    feet.opacity = 0.4f;
    SceneObject& shot = world.CreateObject("Shot", &enemy.GetTransform());
    // The parent's height scale of 3 puts the shot at -0.5 + 2 * 3 = 5.5, far above the height
    // expected of its disc.
    shot.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    BlobShadow& below = shot.AddComponent<BlobShadow>();
    below.onGround = true;
    below.groundHeight = 0.02f;
    below.opacity = 3.0f;
    // A second shadow on the same object: opacity is judged per component, so this one drops out
    // and its neighbour stays.
    BlobShadow& hidden = shot.AddComponent<BlobShadow>();
    hidden.opacity = 0.0f;

    scene.Collect(world);
    const auto& discs = scene.BlobShadows().Billboards();
    // The checks below index both discs, the enemy's first and the shot's second. The first
    // diameter is 0.8 * 2 = 1.6; the height scale of 3 would have given 2.4.
    ASSERT_EQ(discs.size(), 2u) << "a disc of no opacity is left out";
    // Diameter by the larger horizontal scale (2), never the height's.
    EXPECT_EQ(Vec4(discs[0].positionSize[0], discs[0].positionSize[1], discs[0].positionSize[2],
                   discs[0].positionSize[3]),
              Vec4(2.0f, -0.5f, 3.0f, 1.6f));
    EXPECT_EQ(Vec4(discs[0].color[0], discs[0].color[1], discs[0].color[2], discs[0].color[3]),
              Vec4(0.0f, 0.0f, 0.0f, 0.4f));
    // Straight below the object, at the ground's height; opacity at most full.
    EXPECT_EQ(Vec3(discs[1].positionSize[0], discs[1].positionSize[1], discs[1].positionSize[2]),
              Vec3(2.0f, 0.02f, 3.0f));
    EXPECT_FLOAT_EQ(discs[1].color[3], 1.0f);

    // One shadow goes through its component's switch, the others through their object's.
    feet.SetEnabled(false);
    shot.SetActive(false);
    scene.Collect(world);
    EXPECT_TRUE(scene.BlobShadows().Billboards().empty());
}

TEST_F(RenderSceneTest, SmallCurvedPartsTakeTheCoarseMeshAndBoxesNever) {
    // The scale is the one the part ends up with in the world, after its parent's scale is
    // applied.
    struct Case {
        const char* mesh;
        Vec3 scale;
        bool coarse;
    };
    // A sphere's radius is half its scale; the largest axis counts, also through a parent.
    const Case cases[] = {
        {"Sphere", Vec3(0.2f), true},
        {"Sphere", Vec3(0.2f, 0.2f, 1.0f), false},
        {"Cylinder", Vec3(0.1f, 0.1f, 0.1f), true},
        {"Capsule", Vec3(2.0f), false},
        {"Box", Vec3(0.05f), false},
        {"Plane", Vec3(0.01f), false},
    };
    for (const Case& c : cases) {
        // A new world for each case leaves one renderer to collect, and so exactly one batch.
        World partWorld;
        SceneObject& parent = partWorld.CreateObject("Parent");
        parent.GetTransform().SetLocalScale(Vec3(0.5f));
        SceneObject& part = partWorld.CreateObject("Part", &parent.GetTransform());
        // Doubling here undoes the parent's 0.5: a case of 0.2 has local scale 0.4 and world scale
        // 0.2. Code that looked at the local scale alone would see a part twice as large.
        part.GetTransform().SetLocalScale(c.scale * 2.0f);
        Renderer(part, c.mesh);
        scene.Collect(partWorld);
        ASSERT_EQ(scene.Meshes().Batches().size(), 1u) << c.mesh;
        const int slot = scene.Meshes().Batches()[0].mesh;
        // A coarse slot must still lead back to the primitive it stands for.
        EXPECT_EQ(RenderScene::PrimitiveOf(slot), PrimitiveMeshes::IndexOf(c.mesh)) << c.mesh;
        EXPECT_EQ(RenderScene::IsCoarse(slot), c.coarse)
            << c.mesh << " at " << c.scale.x << ", " << c.scale.z;
    }
}

}  // namespace
}  // namespace engine
