/*
 * Drives the display at the top of the screen: coins, experience bar, tutorial message and retry.
 * OnCreate finds the controls by child position, and OnStart draws the bar from
 * DataController::gameData.exp, which AddExperience changes, saves and draws again. The bar and
 * the message each keep a handle to their latest tween and kill it before starting another. Retry
 * covers the screen, waits and reloads the scene.
 */
#include "game/ui/UpperPanel.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/SceneReload.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

UpperPanel* UpperPanel::instance = nullptr;

void UpperPanel::Describe(engine::TypeBuilder<UpperPanel>& t) {
    t.Operation("SetLevelBar", &UpperPanel::SetLevelBar);
    t.Operation("AddExperience", &UpperPanel::AddExperience);
    t.Operation("RetryButtonHandleEvent", &UpperPanel::RetryButtonHandleEvent);
}

void UpperPanel::OnCreate() {
    instance = this;
    engine::SceneObject& hud = Object();
    // The numbers are child positions in the scene, so reordering the children there means
    // changing them here.
    levelbar = ChildLookup::At(hud, {4}, "level bar");
    if (levelbar != nullptr) {
        t_currLevel_ = ChildLookup::ComponentAt<engine::Text>(*levelbar, {2, 0}, "current level text");
        t_nextLevel_ = ChildLookup::ComponentAt<engine::Text>(*levelbar, {3, 0}, "next level text");
        img_progress_ = ChildLookup::ComponentAt<engine::Image>(*levelbar, {1}, "level progress image");
    }
    obj_tut_ = ChildLookup::At(hud, {5}, "tutorial message holder");
    if (obj_tut_ != nullptr) {
        t_tut_ = ChildLookup::ComponentAt<engine::Text>(*obj_tut_, {0}, "tutorial message text");
    }
    levelText = ChildLookup::ComponentAt<engine::Text>(hud, {3}, "level text");
    coinText = ChildLookup::ComponentAt<engine::Text>(hud, {2, 1}, "coin text");
}

void UpperPanel::OnStart() {
    SetLevelBar();
}

void UpperPanel::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void UpperPanel::UpdateCoin(int current, int max) {
    if (coinText != nullptr) {
        coinText->SetText(std::to_string(current) + "/" + std::to_string(max));
    }
}

void UpperPanel::AddExperience(float val) {
    DataController::gameData.exp += val;
    // Every gain is saved at once, before the bar is redrawn.
    DataController::Save();
    SetLevelBar();
}

void UpperPanel::SetLevelBar() {
    const float experience = DataController::gameData.exp;
    // The whole part of the experience is the level counted from 0 and the fraction is the
    // progress within it: 3.25 shows levels 4 and 5 with the bar a quarter full.
    const int level = static_cast<int>(std::trunc(experience));
    if (t_currLevel_ != nullptr) {
        t_currLevel_->SetText(std::to_string(level + 1));
    }
    if (t_nextLevel_ != nullptr) {
        t_nextLevel_->SetText(std::to_string(level + 2));
    }
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    // Two gains within 0.2 s would otherwise leave two tweens writing the same fill amount.
    tweens.Kill(fillTweener_);
    if (img_progress_ == nullptr) {
        return;
    }
    engine::Image* image = img_progress_;
    // Only the fraction is the goal, so going from 2.9 to 3.1 moves the bar from 0.9 down to 0.1.
    const float fraction = std::fmod(experience, 1.0f);
    fillTweener_ = tweens
                       .To<float>([image] { return image->FillAmount(); },
                                  [image](float value) { image->SetFillAmount(value); }, fraction, 0.2f)
                       .SetTarget(*image);
}

void UpperPanel::TutTexter(bool status, const std::string& text, float duration) {
    if (t_tut_ == nullptr || obj_tut_ == nullptr) {
        return;
    }
    engine::Transform& message = t_tut_->Object().GetTransform();
    // A punch that was cut off can leave the text at an odd size, so each call starts again from
    // scale 1.
    message.SetLocalScale(engine::Vec3(1.0f));
    obj_tut_->SetActive(status);
    if (!status) {
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    tweens.Kill(tutTween_);
    t_tut_->SetText(text);
    // The message hides itself when the punch ends, so duration is also how long it stays visible.
    // The duration in the hiding call is not used, because that path returns early.
    tutTween_ = tweens.PunchScale(message, engine::Vec3(0.2f), duration, 5, 1.0f).OnComplete([this] {
        TutTexter(false, "", 2.5f);
    });
}

void UpperPanel::RetryButtonHandleEvent() {
    if (OrvaneEvents::instance != nullptr) {
        // The level number is only read, so a retry reports the failure and leaves the stored
        // level as it is.
        OrvaneEvents::instance->LevelFailedEvent(GameManager::Level());
    }
    StartRoutine(RetryRoutine());
}

engine::Routine UpperPanel::RetryRoutine() {
    SceneReload::CoverScreen();
    // Set before the wait, so code that checks gameState already sees the run as failed while the
    // screen is being covered.
    LevelManager::gameState = GameState::Failed;
    // As long as SceneLoadLayer::kDuration, which gives the overlay time to close before the scene
    // is replaced.
    co_await engine::WaitSeconds{1.0f};
    SceneReload::ReloadActiveScene(*Object().GetWorld());
}

}  // namespace stackfort
