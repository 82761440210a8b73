/*
 * Finds the sheet and its controls in OnStart and draws the switches from the values GameManager
 * holds. After that each toggle handler changes the stored value and the picture together, so the
 * two stay in step. Whether the sheet is open is not stored separately: it is the active flag of
 * the sheet object, which Escape and the buttons share. Controls that were not found stay null and
 * are skipped.
 */
#include "game/ui/SettingsPanel.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Version.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

SettingsPanel* SettingsPanel::instance = nullptr;

void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& t) {
    t.Operation("SettingsButtonHandleEvent", &SettingsPanel::SettingsButtonHandleEvent);
    t.Operation("ExitButtonHandleEvent", &SettingsPanel::ExitButtonHandleEvent);
    t.Operation("VibrationButtonHandleEvent", &SettingsPanel::VibrationButtonHandleEvent);
    t.Operation("SoundButtonHandleEvent", &SettingsPanel::SoundButtonHandleEvent);
}

void SettingsPanel::OnCreate() {
    instance = this;
}

void SettingsPanel::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SettingsPanel::OnStart() {
    // The lookup has to run first: SetStartButtons draws on the images it finds, and with null
    // pointers the switches would keep the sprites they were set up with.
    FieldsArranger();
    SetStartButtons();
}

void SettingsPanel::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        // Escape goes through the same handlers as the buttons, so a change to opening or closing
        // applies to both.
        if (IsOpen()) {
            ExitButtonHandleEvent();
        } else {
            SettingsButtonHandleEvent();
        }
    }
}

void SettingsPanel::FieldsArranger() {
    p_settings = ChildLookup::At(Object(), {0}, "settings sheet");
    if (p_settings == nullptr) {
        return;
    }
    b_vib = ChildLookup::ComponentAt<engine::Image>(*p_settings, {0, 1, 2}, "vibration switch");
    // Paths count from the sheet: 0 is the window, 2 its third child, the sound row, and the last
    // 2 that row's third child, the switch.
    b_sound = ChildLookup::ComponentAt<engine::Image>(*p_settings, {0, 2, 2}, "sound switch");
    versionText = ChildLookup::ComponentAt<engine::Text>(*p_settings, {0, 3}, "version label");
    if (versionText != nullptr) {
        versionText->SetText("v" + std::string(engine::Version::String()));
    }
}

void SettingsPanel::SetStartButtons() {
    // Only the value 1 is drawn as on; any other number is drawn as off.
    ShowSwitch(b_vib, GameManager::Vibration() == 1);
    ShowSwitch(b_sound, GameManager::Sound() == 1);
}

void SettingsPanel::ShowSwitch(engine::Image* image, bool on) {
    if (image != nullptr) {
        image->sprite = std::string(on ? kOnSprite : kOffSprite);
    }
}

void SettingsPanel::SettingsButtonHandleEvent() {
    if (p_settings != nullptr) {
        p_settings->SetActive(true);
    }
}

void SettingsPanel::ExitButtonHandleEvent() {
    if (p_settings != nullptr) {
        p_settings->SetActive(false);
    }
}

bool SettingsPanel::IsOpen() const {
    return p_settings != nullptr && p_settings->ActiveSelf();
}

void SettingsPanel::VibrationButtonHandleEvent() {
    const bool on = GameManager::Vibration() == 1;
    // The setting changes even when the switch image is missing; only the drawing is skipped. A
    // stored value other than 0 or 1 counts as off, so a press turns it into 1.
    GameManager::SetVibration(on ? 0 : 1);
    ShowSwitch(b_vib, !on);
}

void SettingsPanel::SoundButtonHandleEvent() {
    const bool on = GameManager::Sound() == 1;
    GameManager::SetSound(on ? 0 : 1);
    ShowSwitch(b_sound, !on);
}

}  // namespace stackfort
