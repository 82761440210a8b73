/*
 * Plays the running game through PlayDriver and checks the settings sheet: that its switches are
 * saved, that Escape toggles it, and that it shows the right version. A test launches the game,
 * taps or presses a key, lets the game run briefly so that the input takes effect, and then looks
 * at scene objects by path or at the saved settings. The driver keeps its data in the fixture's
 * temporary folder, which is how settings survive a quit and a second launch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Version.h"
#include "engine/ui/Image.h"
#include "game/core/LevelManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {
namespace {

constexpr const char* kSheet = "Canvas/SettingsPanel/Sheet";
constexpr const char* kSoundSwitch = "Canvas/SettingsPanel/Sheet/Window/Sound/Switch";
constexpr const char* kVibrationSwitch = "Canvas/SettingsPanel/Sheet/Window/Vibration/Switch";
constexpr const char* kHint = "Canvas/UpperPanel/Tutorial";

// The settings sheet in the running game, used with taps and keys as a player does.
class SettingsPlayTest : public ::testing::Test {
protected:
    // A path that leads to no object counts as not shown, so a false result proves something only
    // once the same path has been seen as shown.
    bool Shown(const char* path) {
        engine::SceneObject* object = play.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    bool SheetShown() { return Shown(kSheet); }
    std::string SpriteAt(const std::string& path) {
        engine::SceneObject* object = play.Find(path);
        const auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
        // With no image to read, the returned text carries the path, so a failed comparison tells
        // which object was missing.
        return image != nullptr ? image->sprite : "(no image at " + path + ")";
    }

    // Must stay declared before `play`, which takes its path on construction and, being destroyed
    // first, is gone before the folder is.
    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
};

TEST_F(SettingsPlayTest, TheSwitchesPersistAcrossARelaunch) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    ASSERT_TRUE(play.Tap("Canvas/SettingsPanel/SettingsButton"));
    play.RunFor(0.1);
    ASSERT_TRUE(SheetShown());
    EXPECT_EQ(SpriteAt(kSoundSwitch), SettingsPanel::kOnSprite);
    ASSERT_TRUE(play.Tap(kSoundSwitch));
    // Two taps bring the vibration switch back to on, so the relaunch has to restore one setting
    // that changed and one that was switched off and on again.
    ASSERT_TRUE(play.Tap(kVibrationSwitch));
    ASSERT_TRUE(play.Tap(kVibrationSwitch));
    play.RunFor(0.1);
    EXPECT_EQ(SpriteAt(kSoundSwitch), SettingsPanel::kOffSprite);
    // Read before Quit, so the value cannot come from a save made on exit.
    EXPECT_EQ(play.SavedSettings()["soundLevel"], 0) << "written at once";
    ASSERT_TRUE(play.Tap("Canvas/SettingsPanel/Sheet/Window/ExitButton"));
    play.RunFor(0.1);
    EXPECT_FALSE(SheetShown());

    play.Quit();
    EXPECT_EQ(play.SavedSettings()["soundLevel"], 0);
    EXPECT_EQ(play.SavedSettings()["vibration"], 1);
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    play.RunFor(0.1);
    // The sheet has not been opened since the relaunch; the sprites are already right while it is
    // hidden.
    EXPECT_EQ(SpriteAt(kSoundSwitch), SettingsPanel::kOffSprite);
    EXPECT_EQ(SpriteAt(kVibrationSwitch), SettingsPanel::kOnSprite);
}

TEST_F(SettingsPlayTest, EscapeOpensAndClosesTheSheetAndTheRunGoesOn) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    play.PressKey(engine::Key::Escape);
    play.RunFor(0.1);
    EXPECT_TRUE(SheetShown());
    // The run goes on under the sheet: the first hint's time runs out as usual.
    ASSERT_TRUE(Shown(kHint));
    // Waits for the hint to go, up to the limit of 4.0. If opening the sheet paused the game, the
    // hint would stay and this would fail.
    EXPECT_TRUE(play.RunUntil([this] { return !Shown(kHint); }, 4.0));
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
    play.PressKey(engine::Key::Escape);
    play.RunFor(0.1);
    EXPECT_FALSE(SheetShown());
}

// The label and `stackfort --version` tell the same version.
TEST_F(SettingsPlayTest, TheVersionLabelMatchesTheCommandLinesVersion) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    play.RunFor(0.1);
    const std::string label = play.TextAt("Canvas/SettingsPanel/Sheet/Window/Version");
    EXPECT_EQ(label, "v" + std::string(engine::Version::String()));
    // Starts the built executable as a separate process, so the label is compared with what a user
    // would see printed.
    const auto printed = engine::CommandRunner::Run(std::string(STACKFORT_EXECUTABLE) + " --version");
    EXPECT_EQ(printed.status, 0);
    // Drops the leading v of the label; the output may hold other text around the number.
    EXPECT_NE(printed.text.find(label.substr(1)), std::string::npos) << printed.text;
}

}  // namespace
}  // namespace stackfort::test
