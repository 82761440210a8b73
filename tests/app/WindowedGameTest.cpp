#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "app/GameIdentity.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/publisher/Analytics.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"
#include "tests/app/ScreenshotRun.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

using engine::Vec2;
using test::Rgb;
using test::ScreenshotRun;

constexpr int kPreStartFrame = 204;  // 3.4 s: the game scene is up, the screen uncovered
constexpr int kWalkingFrame = 420;   // 7.0 s: walking right under the stick
constexpr const char* kWalkScript = R"({"t": 3.5, "tap": "Canvas/PreStart/Panel/StartButton"}
{"t": 5.5, "press": [540, 700]}
{"t": 5.7, "drag": [800, 700]}
{"t": 7.5, "release": [800, 700]}
)";

// The game drawn by the real executable: the pre-start screen and the walking character, with
// the HUD, the world and the character where the same run, stepped in-process, puts them.
class WindowedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::TextFile::Write(Script(), kWalkScript);
    }
    void TearDown() override {
        engine::Analytics::Instance().Shutdown();
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }
    std::filesystem::path Script() const { return temp.Path() / "script.jsonl"; }

    std::optional<engine::Picture> Shoot(int frame, const std::filesystem::path& assets = {}) {
        return ScreenshotRun::Render(STACKFORT_EXECUTABLE, temp.Path(),
                                     "--frame-time 0.016666667 --input-script " + Script().string() +
                                         " --at-frame " + std::to_string(frame),
                                     assets);
    }
    // The shipped assets with a red world-space label, sorted high, held in front of the game
    // camera so that it covers the whole view, the HUD's place included.
    std::filesystem::path AssetsWithAVeilingLabel() {
        const std::filesystem::path assets = temp.Path() / "assets";
        std::filesystem::copy(ScreenshotRun::AssetsDir(), assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path scenePath = assets / "Scenes" / "Game.json";
        nlohmann::json scene = nlohmann::json::parse(engine::TextFile::Read(scenePath));
        const nlohmann::json veil = {
            {"name", "Veil"},
            {"position", {0, 0, 3}},
            {"scale", {0.01, 0.01, 0.01}},
            {"components",
             {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {2000, 4000}}}}},
              {{"type", "Canvas"}, {"fields", {{"renderMode", "WorldSpace"}, {"sortingOrder", 100}}}},
              {{"type", "Image"}, {"fields", {{"color", "#D02020"}}}}}}};
        bool placed = false;
        for (nlohmann::json& object : scene["objects"]) {
            if (object.value("name", "") == "Main Camera") {
                object["children"] = nlohmann::json::array({veil});
                placed = true;
            }
        }
        EXPECT_TRUE(placed) << "no Main Camera in " << scenePath;
        engine::TextFile::Write(scenePath, scene.dump());
        return assets;
    }
    // Where the character's shoulders are on screen after `frames` frames of the same run.
    Vec2 CharacterOnScreen(int frames) {
        engine::RunOptions options;
        options.assetsDir = ScreenshotRun::AssetsDir();
        options.seed = 5;
        options.frameTime = 1.0 / 60.0;
        options.inputScript = Script().string();
        options.dataDir = (temp.Path() / "probe").string();
        engine::RunSession session(options, GameIdentity());
        EXPECT_FALSE(session.Start(engine::AudioMode::Silent, false));
        for (int frame = 0; frame < frames; ++frame) {
            session.BeginFrame();
            session.FeedScript(1.0 / 60.0);
            session.Step(1.0 / 60.0);
        }
        EXPECT_NE(Player::instance, nullptr);
        const engine::Camera* camera = engine::Camera::Main();
        if (Player::instance == nullptr || camera == nullptr) {
            return Vec2(0.0f);
        }
        const engine::Vec3 s = camera->WorldToScreenPoint(
            Player::instance->GetTransform().TransformPoint(engine::Vec3(0.18f, 1.28f, 0.0f)));
        return Vec2(s.x, s.y);
    }
    static ::testing::AssertionResult IsCharacterBlue(const Rgb& c) {
        if (c.b > c.r + 0.15f && c.b > c.g + 0.05f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }

    engine::TempDirectory temp;
};

TEST_F(WindowedGameTest, ThePreStartScreenShowsTheIslandTheHudAndTheCharacter) {
    const auto picture = Shoot(kPreStartFrame);
    ASSERT_TRUE(picture);
    EXPECT_GT(ScreenshotRun::LuminanceRange(*picture), 0.4f);

    // The start button, yellow, a quarter of the way up.
    const Rgb button = ScreenshotRun::Patch(*picture, Vec2(540, 480), 20);
    EXPECT_GT(button.r, 0.6f);
    EXPECT_GT(button.g, 0.45f);
    EXPECT_LT(button.b, 0.3f);
    // "ISLAND 1" in white letters at 60 % of the height.
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(340, 1110), Vec2(740, 1190), 0.85f), 800);
    // The coin counter's text in the top-left pill, the level bar's numbers at the top.
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(100, 1815), Vec2(280, 1880), 0.7f), 100);
    // The island's grass in the lower middle, under the screen's light shade.
    const Rgb grass = ScreenshotRun::Patch(*picture, Vec2(540, 250), 10);
    EXPECT_GT(grass.g, grass.r + 0.1f);
    EXPECT_GT(grass.g, grass.b + 0.15f);
    // The character, in blue, where the camera sees it.
    const Vec2 character = CharacterOnScreen(kPreStartFrame);
    EXPECT_TRUE(IsCharacterBlue(ScreenshotRun::Patch(*picture, character, 3)))
        << character.x << ", " << character.y;
}

TEST_F(WindowedGameTest, TheHudIsDrawnOverWorldLabels) {
    const auto picture = Shoot(kPreStartFrame, AssetsWithAVeilingLabel());
    ASSERT_TRUE(picture);
    // The label covers the world: red where the HUD leaves the view free.
    const Rgb veil = ScreenshotRun::Patch(*picture, Vec2(540, 250), 10);
    EXPECT_GT(veil.r, 0.5f);
    EXPECT_LT(veil.g, 0.3f);
    // The HUD over it: the yellow start button, "ISLAND 1", the coin counter's text.
    const Rgb button = ScreenshotRun::Patch(*picture, Vec2(540, 480), 20);
    EXPECT_GT(button.g, 0.45f);
    EXPECT_LT(button.b, 0.3f);
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(340, 1110), Vec2(740, 1190), 0.85f), 800);
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(100, 1815), Vec2(280, 1880), 0.7f), 100);
}

TEST_F(WindowedGameTest, TheWalkingCharacterIsSeenWithTheInRunHudAndTheStick) {
    const auto picture = Shoot(kWalkingFrame);
    ASSERT_TRUE(picture);
    const Vec2 character = CharacterOnScreen(kWalkingFrame);
    EXPECT_GT(character.x, 540.0f) << "walked right";
    EXPECT_TRUE(IsCharacterBlue(ScreenshotRun::Patch(*picture, character, 3)));
    // The retry button, a white disc at the top right.
    EXPECT_GT(ScreenshotRun::Patch(*picture, Vec2(1007, 1725), 4).Luminance(), 0.9f);
    // "Collect Money" across the top.
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(300, 1620), Vec2(780, 1700), 0.85f), 800);
    // The stick: its ring around the press point, its knob pushed to the right.
    EXPECT_GT(ScreenshotRun::BrightPixels(*picture, Vec2(420, 580), Vec2(660, 820), 0.8f), 2000);
    // Grass, lit, in the lower part of the screen.
    const Rgb grass = ScreenshotRun::Patch(*picture, Vec2(540, 250), 10);
    EXPECT_GT(grass.g, grass.r + 0.1f);
    EXPECT_GT(grass.Luminance(), 0.45f);
}

TEST_F(WindowedGameTest, WithoutADisplayTheGameSaysSoInOneLine) {
    const auto run =
        engine::CommandRunner::Run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(STACKFORT_EXECUTABLE) +
                                   " --data-dir " + (temp.Path() / "run").string() + " 2>&1");
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(std::count(run.text.begin(), run.text.end(), '\n'), 1) << run.text;
    EXPECT_EQ(run.text.rfind("stackfort: no display", 0), 0u) << run.text;
    EXPECT_NE(run.text.find("--headless"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("xvfb-run -a -s \"-screen 0 1080x1920x24\" stackfort"), std::string::npos)
        << run.text;
}

}  // namespace
}  // namespace stackfort
