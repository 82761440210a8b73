/*
 * Looks at one prepared game state in two ways: the executable renders a picture of it, and an
 * in-process session steps to the same frame so that a test can ask where things are. PrepareData
 * edits the saved files and then duplicates them, so it has to come before Shoot and Probe. SetUp
 * writes a script holding just the start tap, and a test that needs more input writes it again
 * before either run.
 */
#include "tests/app/GamePictureTest.h"

#include <filesystem>

#include "app/GameIdentity.h"
#include "engine/camera/Camera.h"
#include "engine/publisher/Analytics.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TextFile.h"

namespace stackfort {

namespace fs = std::filesystem;

namespace {
// Has to agree with the frame time spelled out in Shoot: at 1/60 s, 240 frames make the 4 s both
// runs last.
constexpr double kFrameTime = 1.0 / 60.0;
constexpr int kSeed = 5;  // the seed ScreenshotRun gives the executable
}  // namespace

void GamePictureTest::SetUp() {
    engine::Log::SetEcho(false);
    engine::EngineComponents::Register();
    GameComponents::Register();
    WriteScript();
}

void GamePictureTest::TearDown() {
    engine::Analytics::Instance().Shutdown();
    engine::Log::CloseFile();
    engine::DataDirectory::ClearOverride();
}

// Lines timed after 4 s have no effect, because both runs stop at frame 240.
void GamePictureTest::WriteScript(const std::string& laterLines) {
    engine::TextFile::Write(
        temp.Path() / "script.jsonl",
        std::string(R"({"t": 0.5, "tap": "Canvas/PreStart/Panel/StartButton"})") + "\n" + laterLines);
}

void GamePictureTest::Run(const std::string& command) {
    const auto result = engine::CommandRunner::Run(command + " 2>&1");
    ASSERT_EQ(result.status, 0) << command << "\n" << result.text;
}

void GamePictureTest::PrepareData(const std::function<void(nlohmann::json&)>& edit, int tutorialCounter) {
    const fs::path data = temp.Path() / "run";
    const std::string exe = STACKFORT_EXECUTABLE;
    // One headless frame is enough to create the save and settings files edited below.
    Run(exe + " --headless --frames 1 --scene Scenes/Game --data-dir " + data.string());
    const fs::path record = temp.Path() / "record.json";
    Run(exe + " save dump " + (data / "savedGame.bin").string() + " > " + record.string());
    nlohmann::json saved = nlohmann::json::parse(engine::TextFile::Read(record));
    edit(saved);
    engine::TextFile::Write(record, saved.dump());
    Run(exe + " save load " + record.string() + " " + (data / "savedGame.bin").string());
    const fs::path settingsFile = data / "settings.json";
    nlohmann::json settings = nlohmann::json::parse(engine::TextFile::Read(settingsFile));
    settings["tutorialCounter"] = tutorialCounter;
    engine::TextFile::Write(settingsFile, settings.dump());
    // Copied last, so the in-process run gets both edits and writes to its own folder.
    fs::copy(data, temp.Path() / "probe", fs::copy_options::recursive);
}

std::optional<engine::Picture> GamePictureTest::Shoot() {
    return test::ScreenshotRun::Render(STACKFORT_EXECUTABLE, temp.Path(),
                                       "--scene Scenes/Game --frame-time 0.016666667 --input-script " +
                                           (temp.Path() / "script.jsonl").string() + " --at-frame " +
                                           std::to_string(kSettledFrame));
}

void GamePictureTest::Probe(const std::function<void()>& look) {
    engine::RunOptions options;
    options.assetsDir = test::ScreenshotRun::AssetsDir();
    options.seed = kSeed;
    options.frameTime = kFrameTime;
    options.inputScript = (temp.Path() / "script.jsonl").string();
    options.dataDir = (temp.Path() / "probe").string();
    options.scene = "Scenes/Game";
    engine::RunSession session(options, GameIdentity());
    EXPECT_FALSE(session.Start(engine::AudioMode::Silent, false));
    for (int frame = 0; frame < kSettledFrame; ++frame) {
        session.BeginFrame();
        session.FeedScript(kFrameTime);
        session.Step(kFrameTime);
    }
    ASSERT_NE(engine::Camera::Main(), nullptr);
    // The session is local to this call, so look has to copy out what it needs and keep no
    // pointers into the world.
    look();
}

// Usable inside look, while the probed world and its camera exist. Depth is dropped, and a missing
// camera fails the test and gives (0, 0).
engine::Vec2 GamePictureTest::OnScreen(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        ADD_FAILURE() << "no main camera";
        return engine::Vec2(0.0f);
    }
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    return engine::Vec2(s.x, s.y);
}

}  // namespace stackfort
