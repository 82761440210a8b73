#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {
class RunSession;
class SceneObject;
class World;
}  // namespace engine

namespace stackfort::test {

// Plays the real game the way a player does: the game as `stackfort --headless` runs it, from
// the loading scene on, on simulated time, steered only through the pointer (taps on UI
// elements, and presses and drags under the floating joystick). It never changes game state;
// what it reads (positions, texts, the files in the data folder) is what a player could see.
//
// Every launch on the same data folder is a new start of the game: the previous one ends as
// the game's own exit does (pending saves written), and process-wide state goes back to how a
// new process has it.
class PlayDriver {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    struct Walk {
        // How near (on the ground, ignoring height) counts as arrived.
        float tolerance = 0.35f;
        // Game seconds before the walk is given up as failed.
        double timeLimit = 15.0;
    };

    // Distance on the ground, ignoring height: what "arrived" is measured by.
    static float GroundDistance(engine::Vec3 a, engine::Vec3 b);

    explicit PlayDriver(std::filesystem::path dataDir, std::uint64_t seed = 1);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // Starts the game on the data folder, on its loading scene.
    [[nodiscard]] ::testing::AssertionResult Launch();
    // Ends the game as its exit does; the data folder stays for the next Launch.
    void Quit();
    bool Running() const { return session_ != nullptr; }

    // Waits for the game scene's pre-start screen, with the world set up.
    [[nodiscard]] ::testing::AssertionResult WaitForTheGame();
    // Waits for the pre-start screen, taps its start button and waits until the character can
    // move (the camera's opening move has ended).
    [[nodiscard]] ::testing::AssertionResult StartRun();
    // Presses and releases at the centre of the active UI element at an object path.
    [[nodiscard]] ::testing::AssertionResult Tap(const std::string& path);
    // A key pressed in the next frame and let go in the one after, as a keyboard does.
    void PressKey(engine::Key key);
    // Text typed in the next frame (before that frame's key presses), as the keyboard types it.
    void Type(const std::string& text);

    // Walks the character to a world position: presses on the screen, drags towards the target
    // as the camera shows it, steers every frame and lets go on arrival.
    [[nodiscard]] ::testing::AssertionResult WalkTo(engine::Vec3 target, Walk walk);
    [[nodiscard]] ::testing::AssertionResult WalkTo(engine::Vec3 target) { return WalkTo(target, Walk{}); }
    // Lets go of the screen if held, then lets the game run.
    void StandFor(double seconds);
    // Lets the game run with the pointer as it is.
    void RunFor(double seconds);
    // Runs until `done` holds, for at most `limit` seconds; false when it never did.
    template <class Condition>
    bool RunUntil(Condition done, double limit) {
        const double end = time_ + limit;
        while (!done()) {
            if (time_ + kFrameTime / 2 > end || !Frame()) {
                return done();
            }
        }
        return true;
    }

    // Calls `watcher` after every frame from now on, during walks too (an empty one stops it),
    // so a test can see what happens frame by frame.
    void OnEveryFrame(std::function<void()> watcher) { watcher_ = std::move(watcher); }

    // Game seconds since this launch started.
    double Time() const { return time_; }
    engine::World& World();
    // The object at a path in the running world, or null.
    engine::SceneObject* Find(const std::string& path);
    // The text of the Text component at a path, or a note naming the path when there is none.
    std::string TextAt(const std::string& path);
    engine::Vec3 PlayerPosition();
    // Bills in the column on the character's back.
    int CarriedCount();

    // The save file as it is on disk once every save made so far has been written, as the
    // `stackfort save dump` JSON; null, with a test failure, when it cannot be read.
    nlohmann::ordered_json SavedRecord();
    // Writes a save file from such JSON, as `stackfort save load` does, for the next launch.
    [[nodiscard]] ::testing::AssertionResult WriteSavedRecord(const nlohmann::ordered_json& record);
    // The settings file as it is on disk; null, with a test failure, when it cannot be read.
    nlohmann::json SavedSettings();
    // The analytics events written so far, oldest first.
    std::vector<nlohmann::json> AnalyticsEvents();
    // Whether an event of this name was sent (a custom event's name, or a level event's kind such
    // as level_started), with this value or level when one is given.
    bool AnalyticsSent(const std::string& event, std::optional<int> value = std::nullopt);
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    // One frame of kFrameTime with the pointer events queued for it; false when the game quit.
    bool Frame();
    void Press(engine::Vec2 screen);
    void DragTo(engine::Vec2 screen);
    void Release();
    std::string JoystickProblem(engine::Vec2 screen);

    std::filesystem::path dataDir_;
    std::uint64_t seed_;
    std::unique_ptr<engine::RunSession> session_;
    double time_ = 0.0;
    bool held_ = false;
    engine::Vec2 pointer_{0.0f};
    std::function<void()> watcher_;
    // Pointer events for the next frame, in order.
    std::vector<engine::PointerEvent> pending_;
    std::string pendingText_;
    std::vector<engine::Key> pendingKeys_;
};

}  // namespace stackfort::test
