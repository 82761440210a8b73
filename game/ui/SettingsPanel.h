#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The settings sheet: switches for vibration and sound, which write the persisted settings at
// once (the sound player and the haptics read them on every use), and the game's version.
// Opening it does not pause the run. Escape opens and closes it.
//
// Layout: the first child is the sheet; the sheet's first child is the window, whose second and
// third children are the vibration and sound rows (the third child of each is its switch, an
// image with a button) and whose fourth child is the version label.
class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
public:
    static constexpr const char* kTypeName = "SettingsPanel";
    static void Describe(engine::TypeBuilder<SettingsPanel>& t);
    static SettingsPanel* instance;

    static constexpr std::string_view kOnSprite = "Other/On_Sprite";
    static constexpr std::string_view kOffSprite = "Other/Off_Sprite";

    engine::SceneObject* p_settings = nullptr;
    engine::Image* b_vib = nullptr;
    engine::Image* b_sound = nullptr;
    engine::Text* versionText = nullptr;

    void SettingsButtonHandleEvent();
    void ExitButtonHandleEvent();
    void VibrationButtonHandleEvent();
    void SoundButtonHandleEvent();

    bool IsOpen() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FieldsArranger();
    void SetStartButtons();
    static void ShowSwitch(engine::Image* image, bool on);
};

}  // namespace stackfort
