/*
 * Tests canvases placed in the world or in front of a camera: where they land on screen, how
 * screen points come back to local points, and which presses hit. The fixture builds one camera
 * and one label; ScreenOf projects a point of the label's bar, and the tests feed the result to
 * the reverse conversion, to the screen rect or to Press, so they follow the projection instead of
 * fixed pixels. The last test builds a world of its own and does expect fixed pixels, as its
 * canvas fills the view.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiTest.h"

using engine::Camera;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;

namespace {

// A high game camera looking down at a label over a pay point: a 200x100 world-space canvas
// at scale 0.01 (2 x 1 world units) turned the way the camera looks, so it reads upright.
class WorldCanvasTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SceneObject& eye = world.CreateObject("Main Camera");
        eye.SetTag(Camera::kMainTag);
        camera = &eye.AddComponent<Camera>();
        eye.GetTransform().SetPosition({0, 8, -8});
        eye.GetTransform().LookAt({0, 0, 0});
        SceneObject& point = world.CreateObject("PayPoint");
        point.GetTransform().SetPosition({1, 0, 2});
        label = &world.CreateObject("Label", &point.GetTransform());
        // One unit above the point at (1, 0, 2), which puts the label at (1, 1, 2) in the world,
        // the position the placement test expects.
        label->GetTransform().SetLocalPosition({0, 1, 0});
        label->GetTransform().SetLocalScale(Vec3(0.01f));
        label->GetTransform().SetRotation(eye.GetTransform().Rotation());
        auto& canvas = label->AddComponent<engine::Canvas>();
        canvas.renderMode = engine::RenderMode::WorldSpace;
        canvas.Rect()->sizeDelta = {200, 100};
        SceneObject& bar = world.CreateObject("Bar", &label->GetTransform());
        barRect = &bar.AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the bar over the whole canvas:
        // 200 x 100, with local x from -100 to 100 and y from -50 to 50 around its centre.
        barRect->anchorMin = {0, 0};
        barRect->anchorMax = {1, 1};
        barRect->sizeDelta = {0, 0};
        bar.AddComponent<engine::Image>();
        bar.AddComponent<PointerProbe>();
    }

    Vec2 ScreenOf(Vec2 local) const {
        // With w = 1 the matrix's translation applies, so this converts a point and not a
        // direction.
        const Vec4 w = barRect->LocalToWorld() * Vec4(local, 0.0f, 1.0f);
        return Vec2(camera->WorldToScreenPoint(Vec3(w)));
    }

    World world;
    Camera* camera = nullptr;
    SceneObject* label = nullptr;
    RectTransform* barRect = nullptr;
};

TEST_F(WorldCanvasTest, PlacesTheCanvasByItsTransform) {
    EXPECT_EQ(barRect->EventCamera(), camera);
    const Vec3 pivot = barRect->WorldPosition();
    EXPECT_NEAR(pivot.x, 1.0f, 1e-4f);
    EXPECT_NEAR(pivot.y, 1.0f, 1e-4f);
    EXPECT_NEAR(pivot.z, 2.0f, 1e-4f);
    const auto corners = barRect->WorldCorners();
    EXPECT_NEAR(glm::length(corners[3] - corners[0]), 2.0f, 1e-4f);  // 200 units at 0.01
    EXPECT_NEAR(glm::length(corners[1] - corners[0]), 1.0f, 1e-4f);
    // Upright and unmirrored on screen: local +x goes right, +y goes up.
    EXPECT_GT(ScreenOf({50, 0}).x, ScreenOf({0, 0}).x + 10.0f);
    EXPECT_GT(ScreenOf({0, 25}).y, ScreenOf({0, 0}).y + 5.0f);
    const Vec2 viaUtility = RectTransformUtility::WorldToScreenPoint(camera, pivot);
    EXPECT_NEAR(viaUtility.x, ScreenOf({0, 0}).x, 1e-3f);
    EXPECT_NEAR(viaUtility.y, ScreenOf({0, 0}).y, 1e-3f);
}

TEST_F(WorldCanvasTest, ScreenPointsConvertBackToLocalPointsThroughTheCamera) {
    // The points run from the centre to one unit inside the corner at (100, 50). The tolerance
    // below is in local units, not pixels.
    for (const Vec2 local : {Vec2(0, 0), Vec2(50, 25), Vec2(-90, -40), Vec2(99, 49)}) {
        Vec2 back;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*barRect, ScreenOf(local),
                                                                             camera, back));
        EXPECT_NEAR(back.x, local.x, 0.05f);
        EXPECT_NEAR(back.y, local.y, 0.05f);
    }
    const engine::Rect screen = barRect->ScreenRect();
    EXPECT_GT(screen.size.x, 50.0f);
    EXPECT_TRUE(screen.Contains(ScreenOf({-99, -49})));
    EXPECT_TRUE(screen.Contains(ScreenOf({99, 49})));
}

TEST_F(WorldCanvasTest, PressesHitTheLabelThroughItsCamera) {
    Press(world, ScreenOf({50, 25}));
    Release(world, ScreenOf({50, 25}));
    Press(world, ScreenOf({150, 0}));  // beside the label
    Release(world, ScreenOf({150, 0}));
    // x = 150 is past the bar's right edge at 100, so the second press and release add nothing;
    // all three events come from the first pair.
    EXPECT_EQ(PointerProbe::Events(), (std::vector<std::string>{"Bar:down", "Bar:up", "Bar:click"}));
}

TEST_F(WorldCanvasTest, ALabelBehindTheCameraIsNeitherOnScreenNorHit) {
    // The camera at (0, 8, -8) looks along (0, -1, 1). Seen from it the label lies at (0, 1, -4),
    // and the dot product of the two is -5, so the label is behind it.
    label->GetTransform().SetPosition({0, 9, -12});
    const engine::Rect screen = barRect->ScreenRect();
    // Points behind a camera can still project to numbers, only mirrored; the zero size is what
    // tells that nothing shows.
    EXPECT_EQ(screen.size, Vec2(0.0f));
    Vec2 local;
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*barRect, {540, 960}, camera, local));
    EXPECT_FALSE(engine::EventSystem::For(world).RaycastTop({540, 960}).has_value());
}

TEST_F(UiTest, ACameraCanvasFillsTheViewOfItsCamera) {
    World world;
    SceneObject& eye = world.CreateObject("Eye");
    Camera& camera = eye.AddComponent<Camera>();
    eye.GetTransform().SetPosition({3, 4, 5});
    // With the camera moved and turned, the pixel figures below hold only if the canvas follows
    // the camera's position and rotation.
    eye.GetTransform().SetEulerAngles({20, 30, 0});
    SceneObject& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 10.0f;
    SceneObject& corner = world.CreateObject("Corner", &root.GetTransform());
    auto& rect = corner.AddComponent<RectTransform>();
    // Anchor and pivot are both the canvas's top left. The offset (10, -10) puts the top edge at
    // 1920 - 10 = 1910, and a height of 100 puts the bottom at 1810, the y of the screen rect.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {200, 100};
    rect.anchoredPosition = {10, -10};

    EXPECT_EQ(rect.EventCamera(), &camera);
    const engine::Rect full = canvas.Rect()->ScreenRect();
    EXPECT_NEAR(full.position.x, 0.0f, 0.05f);
    EXPECT_NEAR(full.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(full.size.x, 1080.0f, 0.1f);
    EXPECT_NEAR(full.size.y, 1920.0f, 0.1f);
    const engine::Rect screen = rect.ScreenRect();
    EXPECT_NEAR(screen.position.x, 10.0f, 0.05f);
    EXPECT_NEAR(screen.position.y, 1810.0f, 0.05f);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {40, 1890}, &camera, local));
    // Local points count from the pivot, at (10, 1910) on screen: 40 - 10 = 30 and 1890 - 1910 =
    // -20.
    EXPECT_NEAR(local.x, 30.0f, 0.05f);
    EXPECT_NEAR(local.y, -20.0f, 0.05f);
}

}  // namespace
