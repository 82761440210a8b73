/*
 * Checks the overlay image that is scaled down to uncover a scene and scaled up to 75 to cover it,
 * each over one second. Tests reach the layer through its static instance and step the world in
 * quarter-second frames, so that tweens end on a frame. Some tests attach the layer by hand; one
 * loads a scene file, where the run state starts the uncovering itself, and reloads it while
 * covered.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "engine/services/LogCapture.h"
#include "engine/tween/Ease.h"
#include "game/core/LevelManager.h"
#include "game/ui/SceneLoadLayer.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// Frames of a quarter second add up to whole seconds exactly.
constexpr double kFadeFrame = 0.25;

class SceneLoadLayerTest : public ::testing::Test {
protected:
    SceneLoadLayerTest() { assets.Link("Prefabs").Link("Scriptables"); }

    // Steps whole frames until `seconds` have passed. A quarter is exact in binary, so the loop
    // needs no rounding slack.
    void Advance(double seconds) {
        for (double t = 0.0; t < seconds; t += kFadeFrame) {
            world.Step(kFadeFrame);
        }
    }
    // The children are created before the layer, which looks for its image while it is being
    // added. The second child is there to show that the first one is picked.
    SceneLoadLayer& Overlay() {
        SceneObject& layer = world.CreateObject("SceneLoad");
        world.CreateObject("Image", &layer.GetTransform());
        world.CreateObject("Other", &layer.GetTransform());
        return layer.AddComponent<SceneLoadLayer>();
    }
    // Goes through the static instance on each call, so after a reload it reads the new scene's
    // layer and not a destroyed one.
    static Vec3 ImageScale() { return SceneLoadLayer::instance->img_sceneLoad->GetTransform().LocalScale(); }

    using SceneObject = engine::SceneObject;
    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
};

// One call and the scales expected around it. The uncover jumps to (75, 75, 0) whatever the scale
// was before, while the cover starts from the scale it finds, here 0.
struct Transition {
    bool isStart;
    Vec3 before;  // the image's scale when the call is made
    Vec3 atCall;  // right after the call
    Vec3 to;      // after 1 s
};

TEST_F(SceneLoadLayerTest, UncoverAndCoverScaleTheFirstChildOverOneSecondWithTheDefaultEasing) {
    SceneLoadLayer& overlay = Overlay();
    ASSERT_EQ(SceneLoadLayer::instance, &overlay);
    ASSERT_NE(overlay.img_sceneLoad, nullptr);
    EXPECT_EQ(overlay.img_sceneLoad->Name(), "Image");

    const Transition transitions[] = {
        {true, Vec3(1.0f), Vec3(75, 75, 0), Vec3(0.0f)},
        {false, Vec3(0.0f), Vec3(0.0f), Vec3(75.0f)},
        {true, Vec3(75.0f), Vec3(75, 75, 0), Vec3(0.0f)},
    };
    // The expected midpoint comes from the engine's own easing: for an uncover, x at 0.5 s is 75 +
    // (0 - 75) * half.
    const float half = engine::EvaluateEase(engine::kDefaultEase, 0.5f);
    for (const Transition& t : transitions) {
        SCOPED_TRACE(t.isStart ? "uncover" : "cover");
        overlay.img_sceneLoad->GetTransform().SetLocalScale(t.before);
        overlay.PlaySceneLoadAnimation(t.isStart);
        EXPECT_EQ(ImageScale(), t.atCall);
        Advance(0.5);
        const Vec3 halfway = t.atCall + (t.to - t.atCall) * half;
        EXPECT_NEAR(ImageScale().x, halfway.x, 1e-3f);
        // z is checked apart from x because in an uncover it stays at 0 while x shrinks.
        EXPECT_NEAR(ImageScale().z, halfway.z, 1e-3f);
        Advance(0.5);
        EXPECT_EQ(ImageScale(), t.to);
    }
}

TEST_F(SceneLoadLayerTest, ALayerWithoutAnImageSaysSoAndIgnoresItsCalls) {
    auto& overlay = world.CreateObject("Bare").AddComponent<SceneLoadLayer>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SceneLoadLayer on \"Bare\" has no child"));
    overlay.PlaySceneLoadAnimation(true);
    overlay.PlaySceneLoadAnimation(false);
    // Running a full second shows that the two calls left nothing behind that needs the missing
    // image.
    Advance(1.0);
    EXPECT_EQ(overlay.img_sceneLoad, nullptr);
}

TEST_F(SceneLoadLayerTest, CoveringAndReloadingLeavesNoCoverBehind) {
    assets.Write("Scenes/Run.json", R"({"name": "Run", "objects": [
        {"name": "Level", "components": [{"type": "LevelManager"}]},
        {"name": "SceneLoad", "components": [{"type": "SceneLoadLayer"}], "children": [{"name": "Image"}]}]})");
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    ASSERT_TRUE(scenes.LoadScene("Scenes/Run"));
    // After this frame the image still has the uncover's starting scale, so the full second that
    // follows is what finishes the tween.
    world.Step(kFadeFrame);
    EXPECT_EQ(ImageScale(), Vec3(75, 75, 0)) << "the run state uncovers before the first frame";
    Advance(1.0);
    EXPECT_EQ(ImageScale(), Vec3(0.0f));

    SceneLoadLayer::instance->PlaySceneLoadAnimation(false);
    Advance(1.0);
    EXPECT_EQ(ImageScale(), Vec3(75.0f));

    // Reloading while the image is at 75 shows that the new scene's layer starts its own uncover
    // instead of staying covered.
    ASSERT_TRUE(scenes.ReloadActive());
    world.Step(kFadeFrame);
    EXPECT_EQ(ImageScale(), Vec3(75, 75, 0));
    Advance(1.0);
    EXPECT_EQ(ImageScale(), Vec3(0.0f));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no SceneLoadLayer"));
}

// A missing overlay costs only a warning: the pool count, read after the same frame, shows that
// the rest of the setup still ran.
TEST_F(SceneLoadLayerTest, ARunStateWithoutAnOverlayWarnsAndStillFillsItsPools) {
    auto& manager = world.CreateObject("Level").AddComponent<LevelManager>();
    world.Step(kFadeFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no SceneLoadLayer in the scene"));
    EXPECT_EQ(manager.MoneyPoolCount(), 150u);
}

}  // namespace
}  // namespace stackfort::test
