/*
 * Exercises the settings panel from its shipped template: the sound and vibration switches, the
 * version label, and opening and closing the sheet. Tests place the panel through the panel rig,
 * then press its buttons directly or feed it key frames. The switches write to the settings store,
 * and the audio and haptics managers follow those values on their next call, so the tests check
 * the store, the sprites and the recorded output.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/resources/Resources.h"
#include "engine/services/Version.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/ui/SettingsPanel.h"
#include "tests/game/presentation/PresentationFixture.h"
#include "tests/game/ui/PanelRig.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;

// The shipped settings template on a canvas, over the in-memory settings store, the silent
// sound recorder and the haptics record.
class SettingsPanelTest : public PresentationFixture {
protected:
    SettingsPanelTest() { assets.Link("Prefabs").Link("Styles").Link("Other"); }

    // Runs one frame after placing the template, so the panel has been through a world step before
    // a test uses it.
    SettingsPanel& Open() {
        SceneObject& root = PlaceOnCanvas(world, "Prefabs/UI/SettingsPanel");
        StepFrames(world, 1.0 / 60.0);
        auto* panel = root.GetComponent<SettingsPanel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // The panel with its sheet shown, as a tap on the gear leaves it.
    SettingsPanel& OpenSheet() {
        SettingsPanel& panel = Open();
        panel.SettingsButtonHandleEvent();
        return panel;
    }
    // `sound` picks between the two switches: true gives the sound one, false the vibration one.
    static SceneObject& SwitchOf(const SettingsPanel& panel, bool sound) {
        return (sound ? panel.b_sound : panel.b_vib)->Object();
    }
    // Clicks the button component directly, with no pointer input. The ASSERT leaves only this
    // helper, so a calling test goes on after a failure here.
    static void Press(SceneObject& object) {
        auto* button = object.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << object.Path();
        button->Click();
    }
};

// One stored value with what the switch must show for it and what the first press must write.
struct SwitchCase {
    const char* key;
    bool sound;
    std::optional<int> stored;  // none: the key is absent
    bool shownOn;
    int storedAfterPress;
};

class SettingsSwitch : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

// A setting is on exactly when it is 1 (an absent vibration reads 1, an absent sound 0); a press
// stores the other state at once and shows it.
TEST_P(SettingsSwitch, ShowsTheStoredStateAndAPressStoresTheOther) {
    const SwitchCase& c = GetParam();
    // Written before the panel opens, so that the switch has it to show. With no value the key
    // stays absent and the setting's own default is tested.
    if (c.stored) {
        settings.SetInt(c.key, *c.stored);
    }
    SettingsPanel& panel = OpenSheet();
    SceneObject& toggle = SwitchOf(panel, c.sound);
    const auto* image = toggle.GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, c.shownOn ? SettingsPanel::kOnSprite : SettingsPanel::kOffSprite);
    Press(toggle);
    // The fallback -99 matches no expected value, so a press that stored nothing fails here.
    EXPECT_EQ(settings.GetInt(c.key, -99), c.storedAfterPress);
    EXPECT_EQ(image->sprite, c.storedAfterPress == 1 ? SettingsPanel::kOnSprite : SettingsPanel::kOffSprite);
    Press(toggle);
    // After the first press the value is 0 or 1, whatever it was before, so the second press
    // simply flips it: a stored 2 goes to 1 and then to 0.
    EXPECT_EQ(settings.GetInt(c.key, -99), c.storedAfterPress == 1 ? 0 : 1);
}

// The values 2 and -3 show that nonzero is not enough to be on. The absent keys differ: sound
// shows off and a press stores 1, vibration shows on and a press stores 0.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsSwitch,
                         ::testing::Values(SwitchCase{"soundLevel", true, 1, true, 0},
                                           SwitchCase{"soundLevel", true, 0, false, 1},
                                           SwitchCase{"soundLevel", true, 2, false, 1},
                                           SwitchCase{"soundLevel", true, std::nullopt, false, 1},
                                           SwitchCase{"vibration", false, 1, true, 0},
                                           SwitchCase{"vibration", false, 0, false, 1},
                                           SwitchCase{"vibration", false, -3, false, 1},
                                           SwitchCase{"vibration", false, std::nullopt, true, 0}));

// The two switches act differently when off: a sound is still played, but with gain 0, while a
// vibration is not recorded at all.
TEST_F(SettingsPanelTest, TheSwitchesGateTheNextSoundAndVibration) {
    settings.SetInt("soundLevel", 1);
    settings.SetInt("vibration", 1);
    ASSERT_NE(AddAudioOwner(), nullptr);
    SettingsPanel& panel = OpenSheet();

    AudioManager::Play(AudioClipName::Drop);
    HapticsManager::Haptic(engine::HapticPattern::SoftImpact);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played().back().gain, 1.0f);
    EXPECT_EQ(engine::Haptics::Recorded().size(), 1u);

    // Both settings began at 1, so one press each turns them off while the same panel stays open.
    Press(SwitchOf(panel, true));
    Press(SwitchOf(panel, false));
    AudioManager::Play(AudioClipName::Drop);
    HapticsManager::Haptic(engine::HapticPattern::SoftImpact);
    // The count rises to 2 because the muted sound is recorded too; only its gain tells it apart.
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played().back().gain, 0.0f) << "the next sound is silent";
    EXPECT_EQ(engine::Haptics::Recorded().size(), 1u) << "no vibration while it is off";

    // Turning both on again restores the gain to 1 and lets the second vibration through, which
    // shows that the values are not cached from the first use.
    Press(SwitchOf(panel, true));
    Press(SwitchOf(panel, false));
    AudioManager::Play(AudioClipName::Hit);
    HapticsManager::Haptic(engine::HapticPattern::HeavyImpact);
    EXPECT_EQ(Played().back().gain, 1.0f);
    EXPECT_EQ(engine::Haptics::Recorded().size(), 2u);
}

TEST_F(SettingsPanelTest, TheVersionLabelReadsVAndTheGamesVersion) {
    SettingsPanel& panel = Open();
    ASSERT_NE(panel.versionText, nullptr);
    EXPECT_EQ(panel.versionText->GetText(), "v" + std::string(engine::Version::String()));
    // Without this check an empty version would pass, with a label reading only "v".
    EXPECT_FALSE(engine::Version::String().empty());
}

TEST_F(SettingsPanelTest, TheGearOpensTheSheetAndItsExitClosesIt) {
    SettingsPanel& panel = Open();
    ASSERT_NE(panel.p_settings, nullptr);
    EXPECT_FALSE(panel.IsOpen()) << "hidden until asked for";
    // The lookup can give null, so it is checked before its object is taken. The button is found
    // by its name in the template, and renaming it there breaks this test.
    SceneObject* gear = panel.Object().GetTransform().Find("SettingsButton") != nullptr
                            ? &panel.Object().GetTransform().Find("SettingsButton")->Object()
                            : nullptr;
    ASSERT_NE(gear, nullptr);
    Press(*gear);
    EXPECT_TRUE(panel.IsOpen());
    // Half a second of frames shows that the sheet stays open by itself and closes only on the
    // exit press below.
    StepFrames(world, 0.5);
    EXPECT_TRUE(panel.IsOpen());
    // The path is relative to the sheet, not to the panel's root.
    SceneObject* exit = panel.p_settings->GetTransform().Find("Window/ExitButton") != nullptr
                            ? &panel.p_settings->GetTransform().Find("Window/ExitButton")->Object()
                            : nullptr;
    ASSERT_NE(exit, nullptr);
    Press(*exit);
    EXPECT_FALSE(panel.IsOpen());
}

TEST_F(SettingsPanelTest, EscapeTogglesTheSheetUnlessATextFieldHasTheKeyboard) {
    SettingsPanel& panel = Open();
    StepWithKey(world, engine::Key::Escape);
    EXPECT_TRUE(panel.IsOpen());
    // The key was released after the previous step, so these frames are the first to run with it
    // up. They must leave the sheet open.
    StepFrames(world, 0.1);
    EXPECT_TRUE(panel.IsOpen()) << "a held or released key does not toggle again";
    StepWithKey(world, engine::Key::Escape);
    EXPECT_FALSE(panel.IsOpen());

    // With the keyboard captured, the same key that opened the sheet before must leave it closed.
    engine::Input::CaptureKeyboard(true);
    StepWithKey(world, engine::Key::Escape);
    EXPECT_FALSE(panel.IsOpen());
    engine::Input::CaptureKeyboard(false);
    // Input is reached through static calls, so its state would carry over into later tests if it
    // were not reset.
    engine::Input::Reset();
}

}  // namespace
}  // namespace stackfort::test
