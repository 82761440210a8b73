/*
 * Checks how the UI scaler picks a canvas reference resolution from the screen's height divided by
 * its width. Each case sets a screen size, adds a canvas scaler and then the UI scaler, and reads
 * the result at once. The choice is made a single time, as the component is added, so the screen
 * size and the canvas scaler must be in place first.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/UIScaler.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

struct ScreenCase {
    float width;
    float height;
    engine::Vec2 reference;
};

class UIScalerTest : public ::testing::TestWithParam<ScreenCase> {};

// Differs from the resolutions the scaler picks, so the tallest case, 2.222, can show that the
// authored value is left alone.
constexpr engine::Vec2 kAuthored{1080.0f, 2400.0f};

TEST_P(UIScalerTest, PicksTheReferenceResolutionForTheScreenShapeOnce) {
    const ScreenCase& c = GetParam();
    GameAssetRoot assets;
    engine::World world;
    engine::Input::SetScreenSize({c.width, c.height});
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = kAuthored;
    canvas.AddComponent<UIScaler>();
    EXPECT_EQ(scaler.referenceResolution, c.reference);

    // A later change of the screen does not re-run the choice.
    engine::Input::SetScreenSize({c.height, c.width});
    // The sides are now swapped, for example 1920 by 1080, a shape that must not lead to a new
    // choice.
    world.Step(0.1);
    EXPECT_EQ(scaler.referenceResolution, c.reference);
}

// The exact bounds belong to the taller range: 1.62 gets the same reference as 1.778, and 1.8 the
// same as 2.164.
INSTANTIATE_TEST_SUITE_P(Screens, UIScalerTest,
                         ::testing::Values(ScreenCase{1080, 1920, {1404, 2496}},  // 1.778
                                           ScreenCase{1170, 2532, {1242, 2688}},  // 2.164
                                           ScreenCase{1536, 2048, {2048, 2732}},  // 1.333
                                           ScreenCase{1000, 1620, {1404, 2496}},  // exactly 1.62
                                           ScreenCase{1000, 1500, {1920, 3072}},  // 1.5
                                           ScreenCase{1000, 1800, {1242, 2688}},  // exactly 1.8
                                           ScreenCase{720, 1600, kAuthored}));    // 2.222

TEST(UIScalerSetUp, WithoutACanvasScalerItSaysSo) {
    // The capture must exist before the component is added, because the error is logged during
    // that call.
    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
    world.CreateObject("Canvas").AddComponent<UIScaler>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIScaler needs a CanvasScaler"));
}

}  // namespace
}  // namespace stackfort::test
