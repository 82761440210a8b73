#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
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

    engine::Text* CurrentLevelText() const { return t_currLevel_; }
    engine::Text* NextLevelText() const { return t_nextLevel_; }
    engine::Image* ProgressImage() const { return img_progress_; }
    engine::Text* TutorialText() const { return t_tut_; }
    engine::SceneObject* TutorialHolder() const { return obj_tut_; }

private:
    engine::Routine RetryRoutine();

    engine::Text* t_currLevel_ = nullptr;
    engine::Text* t_nextLevel_ = nullptr;
    engine::Image* img_progress_ = nullptr;
    engine::SceneObject* obj_tut_ = nullptr;
    engine::Text* t_tut_ = nullptr;
    engine::TweenHandle fillTweener_;
    engine::TweenHandle tutTween_;
};

}  // namespace stackfort
