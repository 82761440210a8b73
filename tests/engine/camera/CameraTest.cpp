/*
 * Checks how a Camera projects points, casts rays back through pixels, copes with an unusable lens
 * and is chosen by Camera::Main. Projection depends on the screen size, which Input holds as
 * shared state, so those tests set it before projecting and the fixture puts the old size back.
 * Expected screen positions are worked out from the lens angle and the aspect ratio. The Main
 * tests change tags, order, enabled state or the current world, and ask again after each change.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size outlives the test's world, so without the restore later tests would run with
    // the size set here.
    void SetUp() override { savedScreen_ = Input::ScreenSize(); }
    void TearDown() override { Input::SetScreenSize(savedScreen_); }

    Camera& MakeCamera(const char* name = "Camera") {
        return world_.CreateObject(name).AddComponent<Camera>();
    }

    // A new world for each test, which is why Main can be expected to find nothing at the start.
    World world_;
    Vec2 savedScreen_{0.0f};
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ScreenCase {
    Vec2 screen;
    float fov;
};

TEST_F(CameraTest, WorldToScreenHitsCentreAndEdgesForEachScreenSize) {
    const ScreenCase cases[] = {{{1080, 1920}, 60}, {{1920, 1080}, 60}, {{800, 800}, 90}, {{640, 480}, 35}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " fov " << c.fov);
        Input::SetScreenSize(c.screen);
        Camera& camera = MakeCamera();
        camera.fieldOfView = c.fov;
        const float d = 10.0f;
        // The field of view is the full vertical angle, and the width follows from the aspect
        // ratio. With 90 degrees on an 800x800 screen, tan 45 = 1 gives half sizes of 10 at depth
        // 10, so the point (10, 0, 10) must land on x = 800.
        const float halfHeight = d * std::tan(glm::radians(c.fov) * 0.5f);
        const float halfWidth = halfHeight * c.screen.x / c.screen.y;

        ExpectNear(camera.WorldToScreenPoint({0, 0, d}), {c.screen.x / 2, c.screen.y / 2, d}, 0.01f);
        ExpectNear(camera.WorldToScreenPoint({0, halfHeight, d}), {c.screen.x / 2, c.screen.y, d}, 0.05f);
        ExpectNear(camera.WorldToScreenPoint({halfWidth, 0, d}), {c.screen.x, c.screen.y / 2, d}, 0.05f);
        // The lower left of the view is pixel (0, 0), so screen y grows upwards; z carries the
        // depth in world units.
        ExpectNear(camera.WorldToScreenPoint({-halfWidth, -halfHeight, d}), {0, 0, d}, 0.05f);
    }
}

TEST_F(CameraTest, FollowsItsTransformAndReportsDepthAlongForward) {
    Input::SetScreenSize({1000, 500});
    Camera& camera = MakeCamera();
    Transform& t = camera.GetTransform();
    t.SetPosition({5, 2, -3});
    t.SetEulerAngles({0, 90, 0});  // looking along +X
    // Seven units along +X is (12, 2, -3). Its world z is the camera's own, so a depth taken from
    // world z instead of the forward axis would fail.
    const Vec3 ahead = t.Position() + t.Forward() * 7.0f;
    ExpectNear(camera.WorldToScreenPoint(ahead), {500, 250, 7}, 0.01f);
    const Vec3 onRight = camera.WorldToScreenPoint(ahead + t.Right());
    const Vec3 above = camera.WorldToScreenPoint(ahead + t.Up());
    EXPECT_GT(onRight.x, 500.0f);
    EXPECT_NEAR(onRight.y, 250.0f, 0.01f);
    EXPECT_GT(above.y, 250.0f);
    EXPECT_NEAR(above.x, 500.0f, 0.01f);
    // A point behind the camera keeps a negative depth, by which callers can tell it from one in
    // front.
    EXPECT_NEAR(camera.WorldToScreenPoint(t.Position() - t.Forward() * 4.0f).z, -4.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenRayRoundTripsThroughWorldToScreen) {
    Input::SetScreenSize({1080, 1920});
    Camera& camera = MakeCamera();
    camera.nearClipPlane = 0.5f;
    camera.GetTransform().SetPosition({1, 18, -13});
    camera.GetTransform().SetEulerAngles({50, 20, 0});
    const Vec2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {1000, 30}};
    for (Vec2 pixel : pixels) {
        SCOPED_TRACE(testing::Message() << pixel.x << "," << pixel.y);
        const Ray ray = camera.ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Rays start on the near plane, not at the camera. The offset along forward is therefore
        // 0.5 for every pixel, though corner origins lie farther from the camera.
        EXPECT_NEAR(glm::dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward()),
                    0.5f, 1e-3f);
        // Any point along the ray must project back to the pixel it came from, near or far.
        for (float distance : {1.0f, 25.0f, 200.0f}) {
            const Vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, pixel.x, 0.1f);
            EXPECT_NEAR(back.y, pixel.y, 0.1f);
            EXPECT_GT(back.z, 0.0f);
        }
    }
}

TEST_F(CameraTest, CentreRayLooksAlongForward) {
    Input::SetScreenSize({1920, 1080});
    Camera& camera = MakeCamera();
    camera.GetTransform().SetEulerAngles({30, -45, 0});
    const Ray ray = camera.ScreenPointToRay({960, 540});
    ExpectNear(ray.direction, camera.GetTransform().Forward(), 1e-4f);
}

TEST_F(CameraTest, MainPrefersTaggedEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& tagged = MakeCamera("Tagged");
    EXPECT_EQ(Camera::Main(), &first);
    tagged.Object().SetTag(Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Switching off the object excludes its camera even though the component itself is still
    // enabled.
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainFollowsHierarchyOrderNotCreationOrder) {
    Camera& later = MakeCamera("Later");
    SceneObject& earlier = world_.CreateObject("Earlier");
    // Puts Earlier before Later although it was created after it. Its child Deep then comes first
    // in hierarchy order as well.
    earlier.GetTransform().SetSiblingIndex(0);
    Camera& deep = world_.CreateObject("Deep", &earlier.GetTransform()).AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &deep);
    // Two cameras on one object: the first component.
    Camera& second = later.Object().AddComponent<Camera>();
    earlier.GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(Camera::Main(), &later);
    later.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // A tag wins over the place, among the tagged the place decides.
    deep.Object().SetTag(Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), &deep);
    later.SetEnabled(true);
    later.Object().SetTag(Camera::kMainTag);
    // Both are tagged now, and Later stands before Earlier and its child.
    EXPECT_EQ(Camera::Main(), &later);
    world_.Destroy(later.Object());
    world_.Step(1.0 / 60.0);
    EXPECT_EQ(Camera::Main(), &deep);
}

TEST_F(CameraTest, MainLooksOnlyInTheCurrentWorld) {
    // A camera built outside any world (a loading thread's scene) counts once adopted.
    auto loose = std::make_unique<SceneObject>("Loose");
    Camera& adopted = loose->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    world_.Adopt(std::move(loose));
    EXPECT_EQ(Camera::Main(), &adopted);
    // Disabled so that it cannot compete with Mine in the checks below.
    adopted.SetEnabled(false);
    Camera& mine = MakeCamera("Mine");
    {
        World other;
        other.CreateObject("Theirs").AddComponent<Camera>().Object().SetTag(Camera::kMainTag);
        EXPECT_NE(Camera::Main(), &mine);  // the newest world is the current one
        // Taking the place back while the other world is still alive shows that its tagged camera
        // no longer counts.
        world_.MakeCurrent();
        EXPECT_EQ(Camera::Main(), &mine);
    }
    world_.MakeCurrent();
    EXPECT_EQ(Camera::Main(), &mine);
}

TEST_F(CameraTest, UnusableLensIsReportedAndStillProjects) {
    Input::SetScreenSize({800, 600});
    LogCapture log;
    Camera& camera = MakeCamera("BadLens");
    camera.fieldOfView = 0.0f;
    camera.nearClipPlane = -1.0f;
    const Vec3 p = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // A point on the axis lands in the middle whatever angle replaces the zero one, so the test
    // does not depend on the replacement value.
    EXPECT_NEAR(p.x, 400.0f, 0.01f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BadLens"));
    EXPECT_TRUE(log.Contains("field of view"));
    EXPECT_TRUE(log.Contains("near clip plane"));
}

}  // namespace
}  // namespace engine
