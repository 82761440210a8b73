#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The level result screen. Activator ends the level as a victory or a failure: it sends the
// analytics event, sets the run state, advances the stored level number on a victory and opens
// the panel a second later. A victory shows the level's money, a gauge whose arrow swings to and
// fro under a "Get x" button that follows it, and after 1.5 s a plain collect button; a failure
// shows a fail button. Every button covers the screen and reloads the scene a second later;
// neither collect button gives anything. Play has no victory or failure of its own, so only the
// developer console opens it.
//
// Layout (children of the panel, all inactive until opened): 0 background, 1 status text,
// 2 multiplier button (its first child holds the label), 3 fail button, 4 gauge (its second
// child is the arrow), 5 plain collect button (its first child holds the label), 6 money
// display (its first child holds the text).
class CompletePanel : public engine::ComponentOf<CompletePanel> {
public:
    static constexpr const char* kTypeName = "CompletePanel";
    static void Describe(engine::TypeBuilder<CompletePanel>& t);
    static CompletePanel* instance;

    // Where the arrow swings to, and the anchored distances from the gauge's centre at which
    // the multiplier drops from 6 to 4 and from 4 to 2.
    static constexpr float kArrowEnd = 250.0f;
    static constexpr float kArrowLeg = 1.5f;
    static constexpr float kFourFrom = 65.0f;
    static constexpr float kTwoFrom = 190.0f;

    engine::SceneObject* multiplierArrow = nullptr;
    int multiplyCount = 1;
    engine::SceneObject* b_getMultiply = nullptr;
    engine::Text* multiplyText = nullptr;
    engine::SceneObject* b_getNormal = nullptr;
    engine::SceneObject* t_levelEarn = nullptr;
    engine::SceneObject* b_fail = nullptr;
    engine::SceneObject* p_BG = nullptr;
    engine::SceneObject* t_statusText = nullptr;
    engine::SceneObject* img_multiply = nullptr;

    void Activator(bool status);
    void GetButtonHandle();
    void MultiplierGetButtonHandle();
    void FailedButtonHandle();

    // The multiplier for an arrow at this anchored horizontal position.
    static int MultiplierAt(float arrowX);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetValues();
    engine::Routine Opening(bool status);
    void SwingArrow();
    void ShowMultiplier();
    void ButtonDisable();
    engine::Routine SceneLoadDelay(float delay);
    static void SetLabel(engine::SceneObject* holder, const std::string& text);
    static void Show(engine::SceneObject* object);
    engine::RectTransform* ArrowRect() const;
};

}  // namespace stackfort
