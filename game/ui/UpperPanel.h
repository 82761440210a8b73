#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The heads-up display of a run: carried money against capacity, the experience level bar,
// short tutorial messages and the retry action.
//
// Child layout it relies on: 0 in-run content, 1 pre-start content, 2 coin holder (its second
// child is the coin text), 3 level text, 4 level bar (children: 1 fill image, 2 holder of the
// current level text, 3 holder of the next level text), 5 tutorial holder (its first child is
// the message text).
class UpperPanel : public engine::ComponentOf<UpperPanel> {
public:
    static constexpr const char* kTypeName = "UpperPanel";
    static void Describe(engine::TypeBuilder<UpperPanel>& t);
    static UpperPanel* instance;

    engine::Text* levelText = nullptr;
    engine::Text* coinText = nullptr;
    engine::SceneObject* levelbar = nullptr;

    void UpdateCoin(int current, int max);
    void AddExperience(float val);
    void SetLevelBar();
    void TutTexter(bool status, const std::string& text, float duration);
    void RetryButtonHandleEvent();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    engine::Text* CurrentLevelText() const { return t_currLevel; }
    engine::Text* NextLevelText() const { return t_nextLevel; }
    engine::Image* ProgressImage() const { return img_progress; }
    engine::Text* TutorialText() const { return t_tut; }
    engine::SceneObject* TutorialHolder() const { return obj_tut; }

private:
    engine::Routine RetryRoutine();

    engine::Text* t_currLevel = nullptr;
    engine::Text* t_nextLevel = nullptr;
    engine::Image* img_progress = nullptr;
    engine::SceneObject* obj_tut = nullptr;
    engine::Text* t_tut = nullptr;
    engine::TweenHandle fillTweener;
    engine::TweenHandle tutTween;
};

}  // namespace stackfort
