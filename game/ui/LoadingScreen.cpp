/*
 * Runs a background scene load and its display side by side. LoadRoutine starts the dot animation,
 * polls the load and writes its progress to target_, while OnUpdate moves the bar towards target_
 * each frame, which smooths the steps between polls. The new scene is held back until LoadRoutine
 * allows its activation.
 */
#include "game/ui/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/resources/SceneLoadOperation.h"
#include "engine/resources/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace stackfort {

void LoadingScreen::Describe(engine::TypeBuilder<LoadingScreen>& t) {
    t.Field("progressBar", &LoadingScreen::progressBar);
    t.Field("loading", &LoadingScreen::loading);
    t.ReadOnly<float>("target", [](const LoadingScreen& s) { return s.target_; });
    t.ReadOnly<int>("index", [](const LoadingScreen& s) { return s.index_; });
}

void LoadingScreen::OnStart() {
    LoadScene();
}

void LoadingScreen::LoadScene() {
    StartRoutine(LoadRoutine());
}

engine::Routine LoadingScreen::LoadRoutine() {
    StartRoutine(ChangeText());
    target_ = 0.0f;
    if (progressBar != nullptr) {
        progressBar->SetFillAmount(0.0f);
    }
    engine::SceneManager& scenes = engine::SceneManager::Of(*Object().GetWorld());
    const int next = scenes.ActiveSceneIndex() + 1;
    // Indices start at 0, so with three scenes the last one has index 2, next becomes 3 and
    // nothing is loaded.
    if (next >= scenes.SceneCountInBuildOrder()) {
        engine::Log::Error("LoadingScreen: there is no scene after \"" + scenes.ActiveScenePath() +
                           "\" in the build order");
        co_return;
    }
    operation_ = scenes.LoadSceneAsync(next);
    if (operation_ == nullptr) {
        co_return;
    }
    // Must come before the polling, or the scene could switch as soon as it is loaded and cut the
    // closing wait short.
    operation_->AllowSceneActivation(false);
    do {
        co_await engine::Delay{100};
        target_ = operation_->Progress();
        if (operation_->Failed()) {
            co_return;
        }
    } while (target_ < 0.9f);
    co_await engine::Delay{2000};
    operation_->AllowSceneActivation(true);
}

engine::Routine LoadingScreen::ChangeText() {
    // One step a call; the routine starts itself again, as long as the scene lives.
    static constexpr const char* kTexts[] = {"LOADING.", "LOADING..", "LOADING..."};
    if (loading != nullptr) {
        loading->SetText(kTexts[index_]);
    }
    // Wraps 0, 1, 2, 0, which keeps index_ inside kTexts.
    index_ = (index_ + 1) % 3;
    co_await engine::WaitSeconds{0.3f};
    StartRoutine(ChangeText());
}

void LoadingScreen::OnUpdate() {
    if (progressBar == nullptr) {
        return;
    }
    const float step = 3.0f * engine::Clock::Current().DeltaTime();
    const float fill = progressBar->FillAmount();
    // The bar moves at three full lengths a second and is clamped at the target in both
    // directions. With fill 0.58, step 0.05 and target 0.6 it lands on 0.6, not 0.63, so it does
    // not tremble around the target.
    progressBar->SetFillAmount(fill < target_ ? std::min(fill + step, target_)
                                              : std::max(fill - step, target_));
}

}  // namespace stackfort
