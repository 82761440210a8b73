/*
 * Runs the whole game headless in this process and checks what a player would meet, from the
 * loading scene to a retry. Each test gets its own session, driven by a timed input script in a
 * temporary folder. The tests advance the clock with RunUntil to moments just before or after a
 * scripted input, then read the scene, the game's shared instances and the analytics log. Time
 * only moves forward, so the checks in a test depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/publisher/Analytics.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneyTransfer.h"
#include "game/player/FloatingJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimationController.h"
#include "game/presentation/CameraController.h"
#include "game/ui/UpperPanel.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kRunFrame = 1.0 / 60.0;

// A first run of the game as `stackfort --headless --input-script` plays it: the loading scene,
// the game scene, the start button, a walk under the joystick, a release and the retry.
//   3.5 s  tap start        5.0 s  the camera's opening move ends
//   5.5 s  press, then drags to the right until the release at 7.5 s
//   8.5 s  tap retry        9.5 s  the game scene reloads
constexpr const char* kScript = R"({"t": 3.5, "tap": "Canvas/PreStart/Panel/StartButton"}
{"t": 5.5, "press": [540, 700]}
{"t": 5.6, "drag": [640, 700]}
{"t": 5.7, "drag": [800, 700]}
{"t": 6.0, "drag": [801, 700]}
{"t": 6.5, "drag": [802, 700]}
{"t": 7.0, "drag": [803, 700]}
{"t": 7.5, "release": [803, 700]}
{"t": 8.5, "tap": "Canvas/UpperPanel/InRun/RetryButton"}
)";

// Owns one session per test. SetUp asks the virtual Script for the input, so a derived fixture
// changes the run by overriding that alone.
class GameRunTest : public ::testing::Test {
protected:
    virtual const char* Script() const { return kScript; }
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
        engine::TextFile::Write(temp.Path() / "script.jsonl", Script());
        engine::RunOptions options;
        options.headless = true;
        // The fixed seed and frame time make a run repeatable, which the exact times and counts in
        // the tests rely on.
        options.seed = 5;
        options.frameTime = kRunFrame;
        // A new temporary folder holds no save, so the run begins as a first launch.
        options.dataDir = (temp.Path() / "data").string();
        options.inputScript = (temp.Path() / "script.jsonl").string();
        options.dumpScene = (temp.Path() / "dump.json").string();
        session = std::make_unique<engine::RunSession>(options, GameIdentity());
        ASSERT_FALSE(session->Start(engine::AudioMode::Silent, false).has_value());
    }
    void TearDown() override {
        // The session goes first, while the services it may still use are up. Those services are
        // shared by the process, so they are reset for the next test.
        session.reset();
        engine::Analytics::Instance().Shutdown();
        engine::Log::CloseFile();
        engine::DataDirectory::ClearOverride();
    }

    // Takes an absolute time on the script's clock, not a duration; a time already reached steps
    // nothing. The half frame absorbs rounding in the running sum: for 1.0 the 60th frame runs
    // from about 0.983, and the loop then stops even if the sum comes out slightly below 1.0.
    void RunUntil(double seconds) {
        while (time + kRunFrame / 2 < seconds) {
            session->BeginFrame();
            session->FeedScript(kRunFrame);
            ASSERT_FALSE(session->Step(kRunFrame).has_value());
            time += kRunFrame;
        }
    }
    engine::World& World() { return session->GetWorld(); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* object = World().Find(path);
        EXPECT_NE(object, nullptr) << path;
        // Keeps the reference valid after the failure is recorded, so the remaining checks can
        // still report.
        return object != nullptr ? *object : World().CreateObject("missing " + path);
    }
    std::string TextAt(const std::string& path) {
        const auto* text = Find(path).GetComponent<engine::Text>();
        // The fallback carries the path, so a failed comparison shows which label was missing.
        return text != nullptr ? text->GetText() : "(no text at " + path + ")";
    }
    std::vector<json> Events() {
        // Flushed first so that events still held in memory reach the file. The result is the
        // whole log since launch, one JSON object per line, not just what is new since the last
        // call.
        engine::Analytics::Instance().Flush();
        std::vector<json> events;
        std::istringstream in(engine::TextFile::Read(temp.Path() / "data" / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            events.push_back(json::parse(line));
        }
        return events;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const json& e : Events()) {
            // Gives strings such as level_started:1, with -1 for an event that has no level.
            names.push_back(e["event"].get<std::string>() + ":" + std::to_string(e.value("level", -1)));
        }
        return names;
    }
    // Needs the game scene loaded, since it goes through the player's shared instance. Looking the
    // body up on each call avoids holding one across a reload.
    static engine::Rigidbody& PlayerBody() {
        return *Player::instance->Object().GetComponent<engine::Rigidbody>();
    }

    engine::TempDirectory temp;
    std::unique_ptr<engine::RunSession> session;
    double time = 0.0;
};

TEST_F(GameRunTest, FromTheLoadingScreenToARetry) {
    RunUntil(1.0);
    auto& scenes = engine::SceneManager::Of(World());
    EXPECT_EQ(scenes.ActiveSceneName(), "Loading");
    EXPECT_TRUE(TextAt("Canvas/LoadingText").starts_with("LOADING."));

    // The game scene, set up and waiting on its pre-start screen.
    RunUntil(3.4);
    // Checked 0.1 s before the start tap at 3.5 s, while the pre-start screen is still up.
    ASSERT_EQ(scenes.ActiveSceneName(), "Game");
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(TextAt("Canvas/PreStart/Panel/IslandLabel"), "ISLAND 1");
    EXPECT_EQ(TextAt("Canvas/UpperPanel/Coins/CoinText"), "0/35");
    EXPECT_EQ(TextAt("Canvas/UpperPanel/LevelBar/Current/Text"), "1");
    EXPECT_EQ(TextAt("Canvas/UpperPanel/LevelBar/Next/Text"), "2");
    EXPECT_FALSE(Find("Canvas/UpperPanel/InRun").ActiveSelf());
    ASSERT_NE(LevelManager::instance, nullptr);
    // 150 bills made; the first island's generator holds the first tower's price of them.
    const auto* firstGenerator = Find("Islands/Island 0/Generator").GetComponent<MoneySpawner>();
    ASSERT_NE(firstGenerator, nullptr);
    EXPECT_EQ(firstGenerator->PileCount(), 10u);
    // Bills are moved, not created, when the generator fills: 10 on the pile leave 140 in the
    // pool.
    EXPECT_EQ(LevelManager::instance->MoneyPoolCount() + firstGenerator->PileCount(), 150u);
    EXPECT_EQ(LevelManager::instance->DropMoneyPoolCount(), 250u);
    // The cover hides the scene by its scale: 0 here, above 50 while a reload is under way.
    EXPECT_EQ(Find("Canvas/SceneLoadLayer/Cover").GetTransform().LocalScale().x, 0.0f) << "uncovered";
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_started:1"}));

    // Start: in-run HUD, the first tutorial message, the camera's opening move.
    const engine::Vec3 playerAtStart = Player::instance->GetTransform().Position();
    // The player's position was read before the tap and still serves for the camera checks at 5.1
    // s, because the joystick is first pressed at 5.5 s.
    RunUntil(3.6);
    EXPECT_TRUE(Find("Canvas/UpperPanel/InRun").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/UpperPanel/PreStartContent").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/PreStart").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/UpperPanel/Tutorial").ActiveSelf());
    EXPECT_EQ(TextAt("Canvas/UpperPanel/Tutorial/Message"), "Collect Money");
    EXPECT_TRUE(Find("Canvas/UpperPanel/LevelBar").ActiveSelf());
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart) << "until the camera has moved";
    // The log is cumulative: the first entry was there before the tap, and the tap added the
    // second.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_started:1", "level_started:1"}));

    RunUntil(5.1);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    engine::SceneObject& rig = CameraController::instance->Object();
    const engine::Vec3 rigPosition = rig.GetTransform().Position();
    EXPECT_NEAR(rigPosition.x, playerAtStart.x, 0.05f);
    // The rig ends 18 units above the player and 13 behind along z; a player at z = 2 would put it
    // at z = -11.
    EXPECT_NEAR(rigPosition.y, playerAtStart.y + 18.0f, 0.05f);
    EXPECT_NEAR(rigPosition.z, playerAtStart.z - 13.0f, 0.05f);
    const engine::Vec3 forward = rig.GetTransform().Rotation() * engine::Vec3(0, 0, 1);
    // The sine of the downward pitch is the negated y of the unit forward vector: at 50 degrees y
    // is about -0.766, and asin(0.766) gives 50 back.
    EXPECT_NEAR(std::asin(-forward.y) * 180.0f / 3.14159265f, 50.0f, 0.1f) << "pitched down 50 degrees";
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f);
    auto* vcam = rig.GetComponent<engine::VirtualCamera>();
    ASSERT_NE(vcam, nullptr);
    engine::Transform* follower = Player::instance->cameraFollower;
    EXPECT_TRUE(vcam->followTarget == follower);

    // The walk: full push to the right, 6 units a second, turning to +x, in Run.
    RunUntil(6.5);
    // The drags have gone from x = 540 to 802 at a constant height of 700, which is a full push to
    // the right with no vertical part.
    EXPECT_NEAR(FloatingJoystick::instance->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(FloatingJoystick::instance->Vertical(), 0.0f, 1e-4f);
    EXPECT_TRUE(Find("Canvas/Joystick/Background").ActiveSelf());
    // Measuring starts a second after the press, when the walk is steady, and covers 0.5 s: at 6
    // units a second that is 3 units of travel.
    const engine::Vec3 from = Player::instance->GetTransform().Position();
    RunUntil(7.0);
    const engine::Vec3 to = Player::instance->GetTransform().Position();
    EXPECT_NEAR((to.x - from.x) / 0.5f, 6.0f, 0.15f);
    EXPECT_NEAR(to.z - from.z, 0.0f, 0.05f);
    EXPECT_NEAR(PlayerBody().Velocity().x, 6.0f, 0.05f);
    const engine::Vec3 heading = Player::instance->GetTransform().Rotation() * engine::Vec3(0, 0, 1);
    // An x above 0.99 puts the facing within about 8 degrees of +x.
    EXPECT_GT(heading.x, 0.99f);
    EXPECT_EQ(PlayerAnimationController::instance->currentState, PlayerAnimStates::Run);
    // The controller's own state and the state the animator is really in are separate values, so
    // both are checked.
    EXPECT_EQ(PlayerAnimationController::instance->animator.Get()->CurrentState(), "Run");
    // Found by position among the player's children, so reordering them in the scene breaks this
    // lookup.
    auto* trail = Player::instance->Object().Child(2).GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->ParticleCount(), 0u) << "footprints";

    // Released: stopped, in Idle, the stick hidden.
    RunUntil(8.0);
    EXPECT_EQ(PlayerAnimationController::instance->currentState, PlayerAnimStates::Idle);
    EXPECT_NEAR(PlayerBody().Velocity().x, 0.0f, 0.05f);
    EXPECT_FALSE(Find("Canvas/Joystick/Background").ActiveSelf());
    // Compared exactly: a release sets the axis to zero, with no remainder left to fade out.
    EXPECT_EQ(FloatingJoystick::instance->Horizontal(), 0.0f);

    // Retry: failed, covered, reloaded a second later onto the pre-start screen again.
    RunUntil(8.6);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    EXPECT_EQ(EventNames().back(), "level_failed:1");
    RunUntil(9.4);
    // 9.4 s and 9.7 s lie on either side of the reload at 9.5 s, so the failed state is seen to
    // last until the new scene replaces it.
    EXPECT_GT(Find("Canvas/SceneLoadLayer/Cover").GetTransform().LocalScale().x, 50.0f) << "covering";
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    RunUntil(9.7);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_TRUE(Find("Canvas/PreStart").ActiveSelf());
    EXPECT_EQ(TextAt("Canvas/PreStart/Panel/IslandLabel"), "ISLAND 1");
    // The same session and log carry on through the reload. The last entry comes from the scene
    // loading again, as there is no second start tap.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_started:1", "level_started:1", "level_failed:1",
                                                      "level_started:1"}));
    EXPECT_EQ(GameManager::Level(), 1) << "a retry keeps the level";
}

// Stops before the start tap so that the island label is still showing, then ends the session,
// which writes the dump to the path set in the options.
TEST_F(GameRunTest, TheSceneDumpShowsTheUiOnScreen) {
    RunUntil(3.4);
    ASSERT_EQ(session->Finish(0), 0);
    const json dump = json::parse(engine::TextFile::Read(temp.Path() / "dump.json"));
    // The search runs on the parsed document written out again, so the spacing of the file itself
    // does not matter.
    const std::string text = dump.dump();
    EXPECT_NE(text.find("ISLAND 1"), std::string::npos);
    EXPECT_NE(text.find("screenRect"), std::string::npos);
    EXPECT_NE(text.find("\"gameState\""), std::string::npos);
}

// A first run that fills the carried column with the development key, then retries.
//   3.5 s  tap start        5.5 s  space        6.5 s  tap retry        7.5 s  the scene reloads
constexpr const char* kCarryScript = R"({"t": 3.5, "tap": "Canvas/PreStart/Panel/StartButton"}
{"t": 5.5, "key": "space"}
{"t": 6.5, "tap": "Canvas/UpperPanel/InRun/RetryButton"}
)";

class CarryRunTest : public GameRunTest {
protected:
    const char* Script() const override { return kCarryScript; }
};

// Follows the carried bills through a retry to separate what a reload resets from what it keeps.
TEST_F(CarryRunTest, SpaceFillsTheColumnOnTheBackAndARetryEmptiesIt) {
    RunUntil(5.4);
    ASSERT_NE(MoneyTransfer::instance, nullptr);
    EXPECT_EQ(MoneyTransfer::instance->CurrentMoney(), 0);

    RunUntil(5.55);
    // Three frames after the key press the count is already at the column's full 35.
    EXPECT_EQ(MoneyTransfer::instance->CurrentMoney(), 35);
    EXPECT_EQ(TextAt("Canvas/UpperPanel/Coins/CoinText"), "35/35");
    EXPECT_EQ(TextAt("Canvas/UpperPanel/Tutorial/Message"), "Build Tower")
        << "the first tower's price is carried";
    // The 35 bills exceed the first tower's price of 10, so the tutorial moves on without a visit
    // to the generator.
    EXPECT_EQ(GameManager::TutorialCounter(), 1);

    // Positions are read 0.7 s after the key press and before the retry tap at 6.5 s. The column
    // reference belongs to this scene and must not be used after the reload.
    RunUntil(6.2);
    const engine::Transform& column = *MoneyTransfer::instance->moneyHolder;
    EXPECT_TRUE(column.IsChildOf(Player::instance->GetTransform()));
    ASSERT_EQ(column.ChildCount(), 35u);
    for (std::size_t i = 0; i < column.ChildCount(); ++i) {
        const engine::Vec3 at = column.GetChild(i)->LocalPosition();
        // Bill i sits at (i + 1) * 0.065 above the holder: the first at 0.065, the 35th at 2.275.
        // The length of the difference also catches any sideways offset, and local coordinates
        // keep the player's heading out of it.
        EXPECT_NEAR(glm::length(at - engine::Vec3(0.0f, 0.065f * static_cast<float>(i + 1), 0.0f)), 0.0f,
                    1e-4f)
            << "bill " << i;
    }

    RunUntil(7.7);
    // Read again through the shared instance, because the scene was reloaded at 7.5 s.
    ASSERT_NE(MoneyTransfer::instance, nullptr);
    EXPECT_EQ(MoneyTransfer::instance->CurrentMoney(), 0) << "carried money is not saved";
    EXPECT_EQ(TextAt("Canvas/UpperPanel/Coins/CoinText"), "0/35");
    EXPECT_EQ(GameManager::TutorialCounter(), 1) << "the tutorial step is";
}

}  // namespace
}  // namespace stackfort
