#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/publisher/Analytics.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/DataController.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "tests/app/ScreenshotRun.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;
using test::Rgb;
using test::ScreenshotRun;

constexpr int kSettledFrame = 240;  // 4 s: the run started and the camera settled on the character
constexpr const char* kStartScript = R"({"t": 0.5, "tap": "Canvas/PreStart/Panel/StartButton"}
)";

// The first island's generator drawn by the real executable at the game camera, intact with the
// pile of a fresh game, and broken as a save file left it.
class GeneratorPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::TextFile::Write(temp.Path() / "script.jsonl", kStartScript);
    }
    void TearDown() override {
        engine::Analytics::Instance().Shutdown();
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }

    // The data folder of the picture's run: a first launch's files with the first base broken
    // (8 bills of its price left) or whole.
    void PrepareData(bool broken) {
        const fs::path data = temp.Path() / "run";
        const std::string exe = STACKFORT_EXECUTABLE;
        Run(exe + " --headless --frames 1 --scene Scenes/Game --data-dir " + data.string());
        const fs::path record = temp.Path() / "record.json";
        Run(exe + " save dump " + (data / "savedGame.bin").string() + " > " + record.string());
        nlohmann::json saved = nlohmann::json::parse(engine::TextFile::Read(record));
        saved["baseBroken"][0] = broken;
        saved["baseRepairCounter"][0] = 8;
        engine::TextFile::Write(record, saved.dump());
        Run(exe + " save load " + record.string() + " " + (data / "savedGame.bin").string());
        // A broken base belongs to a game whose tutorial is over; a fresh one pre-fills the pile.
        const fs::path settingsFile = data / "settings.json";
        nlohmann::json settings = nlohmann::json::parse(engine::TextFile::Read(settingsFile));
        settings["tutorialCounter"] = broken ? 4 : 0;
        engine::TextFile::Write(settingsFile, settings.dump());
        fs::copy(data, temp.Path() / "probe", fs::copy_options::recursive);
    }
    static void Run(const std::string& command) {
        const auto result = engine::CommandRunner::Run(command + " 2>&1");
        ASSERT_EQ(result.status, 0) << command << "\n" << result.text;
    }
    std::optional<engine::Picture> Shoot() {
        return ScreenshotRun::Render(STACKFORT_EXECUTABLE, temp.Path(),
                                     "--scene Scenes/Game --frame-time 0.016666667 --input-script " +
                                         (temp.Path() / "script.jsonl").string() + " --at-frame " +
                                         std::to_string(kSettledFrame));
    }
    // The same run stepped in-process: where the given points of the first generator are on
    // screen, each from the generator's world position.
    std::vector<Vec2> OnScreen(const std::vector<Vec3>& offsets, bool withBrokenPlaces) {
        engine::RunOptions options;
        options.assetsDir = ScreenshotRun::AssetsDir();
        options.seed = 5;
        options.frameTime = 1.0 / 60.0;
        options.inputScript = (temp.Path() / "script.jsonl").string();
        options.dataDir = (temp.Path() / "probe").string();
        options.scene = "Scenes/Game";
        engine::RunSession session(options, GameIdentity());
        EXPECT_FALSE(session.Start(engine::AudioMode::Silent, false));
        for (int frame = 0; frame < kSettledFrame; ++frame) {
            session.BeginFrame();
            session.FeedScript(1.0 / 60.0);
            session.Step(1.0 / 60.0);
        }
        std::vector<Vec2> points;
        const engine::Camera* camera = engine::Camera::Main();
        const auto* generator = EnvironmentController::instance != nullptr
                                    ? dynamic_cast<const MoneySpawner*>(
                                          EnvironmentController::instance->_areas.at(0)->moneySpawner)
                                    : nullptr;
        EXPECT_NE(generator, nullptr);
        if (camera == nullptr || generator == nullptr) {
            return points;
        }
        std::vector<Vec3> world;
        for (const Vec3& offset : offsets) {
            world.push_back(generator->GeneratorPosition() + offset);
        }
        if (withBrokenPlaces) {
            for (const SerializableVector3& place : *DataController::gameData.brokenPartPositions) {
                world.push_back(generator->GeneratorPosition() + place.ToVector());
            }
        }
        for (const Vec3& point : world) {
            const Vec3 s = camera->WorldToScreenPoint(point);
            points.emplace_back(s.x, s.y);
        }
        return points;
    }
    static ::testing::AssertionResult IsRed(const Rgb& c) {
        if (c.r > 0.35f && c.g < 0.45f * c.r && c.b < 0.45f * c.r) {
            return ::testing::AssertionSuccess() << "red " << c.r << ", " << c.g << ", " << c.b;
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }
    static ::testing::AssertionResult IsGreen(const Rgb& c) {
        if (c.g > c.r + 0.15f && c.g > c.b + 0.15f) {
            return ::testing::AssertionSuccess() << "green " << c.r << ", " << c.g << ", " << c.b;
        }
        return ::testing::AssertionFailure() << "colour " << c.r << ", " << c.g << ", " << c.b;
    }

    // The pile's middle on the pallet, and a point of the cabinet's front above the machinery
    // inside it.
    const std::vector<Vec3> kPoints = {{-2.45f, 0.3f, 0.0f}, {-0.6f, 1.7f, -0.76f}};
    engine::TempDirectory temp;
};

TEST_F(GeneratorPictureTest, AFreshGameShowsTheCabinetWithThePileBesideIt) {
    PrepareData(false);
    const std::vector<Vec2> at = OnScreen(kPoints, true);
    ASSERT_EQ(at.size(), kPoints.size() + 6);
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(IsGreen(ScreenshotRun::Patch(*picture, at[0], 6))) << "the pre-filled pile";
    EXPECT_TRUE(IsRed(ScreenshotRun::Patch(*picture, at[1], 4))) << "the cabinet";
    for (std::size_t k = 2; k < at.size(); ++k) {
        EXPECT_FALSE(IsRed(ScreenshotRun::Patch(*picture, at[k], 4)))
            << "no piece lies about, piece " << k - 2;
    }
}

TEST_F(GeneratorPictureTest, ABrokenBaseShowsItsPiecesScatteredAndAnEmptyPallet) {
    PrepareData(true);
    const std::vector<Vec2> at = OnScreen(kPoints, true);
    ASSERT_EQ(at.size(), kPoints.size() + 6);
    const auto picture = Shoot();
    ASSERT_TRUE(picture);
    const Rgb pallet = ScreenshotRun::Patch(*picture, at[0], 6);
    EXPECT_GT(pallet.r, pallet.g) << "bare wood, no bills";
    EXPECT_FALSE(IsRed(ScreenshotRun::Patch(*picture, at[1], 4))) << "the cabinet is gone";
    for (std::size_t k = 2; k < at.size(); ++k) {
        EXPECT_TRUE(IsRed(ScreenshotRun::Patch(*picture, at[k], 4))) << "piece " << k - 2;
    }
}

}  // namespace
}  // namespace stackfort
