#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GameIdentity.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/display/Picture.h"
#include "engine/render/DirectionalLight.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "samples/SampleAssets.h"
#include "samples/SampleComponents.h"
#include "tests/app/ScreenshotRun.h"
#include "tests/support/TempDirectory.h"

namespace stackfort {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFrame = 30;
constexpr std::uint64_t kSeed = 5;

// The sample scene drawn by the real executable under a virtual display, checked against where
// the engine's own camera maths puts things: the same scene stepped the same frames in-process.
class WindowedSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        samples::SampleComponents::Register();
        samples::SampleAssets::Install();
    }
    void TearDown() override {
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }

    std::optional<engine::Picture> Render() {
        return test::ScreenshotRun::Render(
            SAMPLES_EXECUTABLE, temp.Path(),
            "--scene Scenes/PlatformSample --at-frame " + std::to_string(kFrame));
    }
    static std::string AssetsDir() { return test::ScreenshotRun::AssetsDir(); }
    static test::Rgb Patch(const engine::Picture& image, engine::Vec2 screen) {
        return test::ScreenshotRun::Patch(image, screen);
    }

    engine::TempDirectory temp;
};

TEST_F(WindowedSampleTest, PictureShowsTheLitGroundModelsAndShadowsWhereTheCameraPutsThem) {
    const auto picture = Render();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);

    // The same scene, the same frames, headless: where things are and where the camera looks.
    engine::RunOptions options;
    options.scene = "Scenes/PlatformSample";
    options.assetsDir = AssetsDir();
    options.seed = kSeed;
    options.dataDir = (temp.Path() / "probe").string();
    engine::RunSession session(options, GameIdentity());
    ASSERT_FALSE(session.Start(engine::AudioMode::Silent, false));
    for (int frame = 0; frame < kFrame; ++frame) {
        session.BeginFrame();
        session.Step(1.0 / 60.0);
    }
    engine::World& world = session.GetWorld();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto screenOf = [&](engine::Vec3 point) {
        const engine::Vec3 s = camera->WorldToScreenPoint(point);
        return engine::Vec2(s.x, s.y);
    };
    engine::SceneObject* sun = world.Find("Sun");
    engine::SceneObject* box = world.Find("LitBox");
    engine::SceneObject* pillar = world.Find("Pillar");
    engine::SceneObject* probe = world.Find("GroundProbe");
    ASSERT_TRUE(sun && box && pillar && probe);
    const engine::Vec3 light = sun->GetComponent<engine::DirectionalLight>()->Direction();

    // Not blank: the picture holds many different colours.
    EXPECT_GT(test::ScreenshotRun::LuminanceRange(*picture), 0.4f);

    // The ground in the lower middle: green, and lit.
    const engine::Vec2 groundAt = screenOf(probe->GetTransform().Position());
    EXPECT_GT(groundAt.x, kWidth * 0.3f);
    EXPECT_LT(groundAt.x, kWidth * 0.7f);
    EXPECT_LT(groundAt.y, kHeight * 0.35f);
    const test::Rgb ground = Patch(*picture, groundAt);
    EXPECT_GT(ground.g, ground.r + 0.1f);
    EXPECT_GT(ground.g, ground.b + 0.15f);
    EXPECT_GT(ground.Luminance(), 0.4f);

    // The box: of its sides that face the camera, the one turned to the sun is brighter than the
    // one turned away.
    {
        const engine::Transform& t = box->GetTransform();
        const engine::Vec3 eye = camera->GetTransform().Position();
        float bestSun = -2.0f;
        float worstSun = 2.0f;
        engine::Vec3 litFace{0.0f};
        engine::Vec3 darkFace{0.0f};
        for (const engine::Vec3 local :
             {engine::kRight, -engine::kRight, engine::kForward, -engine::kForward}) {
            const engine::Vec3 normal = t.Rotation() * local;
            const engine::Vec3 centre = t.TransformPoint(local * 0.5f);
            if (glm::dot(normal, eye - centre) <= 0.0f) {
                continue;  // faces away from the camera
            }
            const float facing = glm::dot(normal, -light);
            if (facing > bestSun) {
                bestSun = facing;
                litFace = centre;
            }
            if (facing < worstSun) {
                worstSun = facing;
                darkFace = centre;
            }
        }
        ASSERT_GT(bestSun, 0.2f);
        ASSERT_LT(worstSun, 0.0f);
        const test::Rgb lit = Patch(*picture, screenOf(litFace));
        const test::Rgb dark = Patch(*picture, screenOf(darkFace));
        EXPECT_GT(lit.Luminance(), dark.Luminance() + 0.2f)
            << "lit " << lit.Luminance() << ", turned away " << dark.Luminance();
    }

    // The HUD: the title's white letters at the top, the yellow button at the bottom right, and the
    // world label's price over the tower where the camera sees it.
    EXPECT_GT(
        test::ScreenshotRun::BrightPixels(*picture, engine::Vec2(140, 1760), engine::Vec2(940, 1860), 0.85f),
        2000);
    const test::Rgb button = Patch(*picture, engine::Vec2(865, 155));
    EXPECT_GT(button.r, 0.8f);
    EXPECT_GT(button.g, 0.6f);
    EXPECT_LT(button.b, 0.4f);
    {
        engine::SceneObject* price = world.Find("Tower/Label/Price");
        ASSERT_NE(price, nullptr);
        const engine::Vec2 at = screenOf(price->GetTransform().Position());
        EXPECT_GT(test::ScreenshotRun::BrightPixels(*picture, at - engine::Vec2(110, 40),
                                                    at + engine::Vec2(110, 40), 0.85f),
                  400);
    }

    // The pillar's shadow on the ground is darker than the lit ground beside it.
    {
        const engine::Vec3 onAxis = pillar->GetTransform().Position() + engine::Vec3(0.0f, 0.2f, 0.0f);
        const engine::Vec3 shadow = onAxis + light * (onAxis.y / -light.y);
        const engine::Vec3 across = glm::normalize(glm::cross(light, engine::kUp));
        const test::Rgb shaded = Patch(*picture, screenOf(shadow));
        const test::Rgb beside = Patch(*picture, screenOf(shadow - across * 1.2f));
        EXPECT_LT(shaded.Luminance(), beside.Luminance() * 0.75f)
            << "shadow " << shaded.Luminance() << ", beside " << beside.Luminance();
        EXPECT_GT(beside.g, beside.r + 0.1f);  // beside it is the ground, lit
        EXPECT_GT(beside.Luminance(), 0.4f);
    }
}

}  // namespace
}  // namespace stackfort
