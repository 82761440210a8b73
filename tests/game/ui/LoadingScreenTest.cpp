/*
 * Runs the loading screen in a two-scene build order written as JSON, and checks its text, its bar
 * and the moment it switches scenes. The fixture writes the assets, then each test loads scene 0
 * through the scene manager and steps the world in short frames. The scene file wires the screen
 * to its bar and text by object name, so the tests look those objects up by the same names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingScreen.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

constexpr double kLoadingFrame = 0.05;

// The authored fill of 0.5 and the text "authored" differ from what the screen writes, so leftover
// authored values cannot pass for its work.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        assets.Write("Scenes/BuildOrder.json", R"({"scenes": ["Scenes/Loading", "Scenes/Next"]})");
        assets.Write("Scenes/Loading.json", R"({"name": "Loading", "objects": [
            {"name": "Bar", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.5}}]},
            {"name": "Text", "components": [{"type": "Text", "fields": {"text": "authored"}}]},
            {"name": "Loader", "components": [{"type": "LoadingScreen",
                "fields": {"progressBar": "Bar", "loading": "Text"}}]}]})");
        assets.Write("Scenes/Next.json", R"({"name": "Next", "objects": [{"name": "Marker"}]})");
    }

    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
};

TEST_F(LoadingScreenTest, CyclesTheDotsFillsTheBarAndSwitchesTwoSecondsAfterTheLoadIsReady) {
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    ASSERT_TRUE(scenes.LoadScene(0));
    auto* text = world.Find("Text")->GetComponent<engine::Text>();
    auto* bar = world.Find("Bar")->GetComponent<engine::Image>();

    std::vector<std::string> texts;
    double switchedAt = -1.0;
    float barBeforeSwitch = 0.0f;
    double time = 0.0;
    // The 3 s cap ends the loop if the switch never comes; switchedAt then stays at -1 and fails
    // the lower bound.
    while (time < 3.0 && switchedAt < 0.0) {
        // Read before the step, since the step may replace the scene that owns the bar.
        barBeforeSwitch = bar->FillAmount();
        world.Step(kLoadingFrame);
        time += kLoadingFrame;
        // Only the Next scene has a Marker, so finding it means the switch is done and the old
        // scene's text must no longer be read.
        if (world.Find("Marker") != nullptr) {
            switchedAt = time;
        } else if (texts.empty() || texts.back() != text->GetText()) {
            texts.push_back(text->GetText());
        }
    }
    // Ready at the first check (0.1 s), then 2 s more; the switch lands at that frame's end.
    EXPECT_GE(switchedAt, 2.1 - 1e-6);
    // The upper bound leaves room for two more 0.05 s frames after 2.1 s, and 1e-6 absorbs the
    // rounding of the summed time.
    EXPECT_LE(switchedAt, 2.2 + 1e-6);
    EXPECT_EQ(scenes.ActiveSceneName(), "Next");
    EXPECT_FLOAT_EQ(barBeforeSwitch, 0.9f) << "the bar ends at the held load's progress";
    ASSERT_GE(texts.size(), 5u);
    // Only changes of text were kept, so four entries show a full cycle and its wrap, however many
    // frames each text lasted.
    const std::vector<std::string> cycle = {"LOADING.", "LOADING..", "LOADING...", "LOADING."};
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4), cycle);
}

TEST_F(LoadingScreenTest, TheBarMovesAtMostThreeBarsASecond) {
    engine::SceneManager::Of(world).LoadScene(0);
    auto* bar = world.Find("Bar")->GetComponent<engine::Image>();
    world.Step(kLoadingFrame);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f) << "set to 0 when the load starts";
    world.Step(0.1);  // first check: the target becomes 0.9
    float previous = bar->FillAmount();
    for (int i = 0; i < 10; ++i) {
        world.Step(kLoadingFrame);
        const float now = bar->FillAmount();
        // A 0.05 s frame may add at most 0.15, so even from 0 the bar needs six frames to reach
        // 0.9; the ten here are enough.
        EXPECT_LE(now - previous, 3.0f * static_cast<float>(kLoadingFrame) + 1e-5f);
        EXPECT_LE(now, 0.9f);
        previous = now;
    }
    EXPECT_FLOAT_EQ(previous, 0.9f);
}

TEST_F(LoadingScreenTest, TheLastSceneOfTheBuildOrderHasNothingToLoad) {
    // Replaces the fixture's build order before the scene is loaded, so that scene 0 is also the
    // last one.
    assets.Write("Scenes/BuildOrder.json", R"({"scenes": ["Scenes/Loading"]})");
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    scenes.LoadScene(0);
    world.Step(kLoadingFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene after"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Loading");
}

}  // namespace
}  // namespace stackfort::test
