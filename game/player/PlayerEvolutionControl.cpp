/*
 * Holds the evolution meter and swaps the character's model when the meter reaches another stage.
 * SetValues collects the other components and the list of models at the start. CheckForEvolution
 * then takes each change in a fixed order: the meter is moved and its fill animation begun, the
 * model is switched for a one-sided run, and the canvas is refreshed last because it reads both
 * the meter and characterIndex. evolutionProcess jumps to the new value at once, while the bar
 * catches up through a tween.
 */
#include "game/player/PlayerEvolutionControl.h"

#include <algorithm>
#include <cstdlib>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/core/LevelManager.h"
#include "game/core/RunnerSpecs.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerCanvas.h"

namespace stackfort {

PlayerEvolutionControl* PlayerEvolutionControl::instance = nullptr;

void PlayerEvolutionControl::Describe(engine::TypeBuilder<PlayerEvolutionControl>& t) {
    t.Field("characterIndex", &PlayerEvolutionControl::characterIndex);
    t.Field("evolutionProcess", &PlayerEvolutionControl::evolutionProcess);
    t.Operation("CheckForEvolution", &PlayerEvolutionControl::CheckForEvolution);
}

void PlayerEvolutionControl::OnCreate() {
    instance = this;
}

void PlayerEvolutionControl::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerEvolutionControl::OnStart() {
    SetValues();
}

bool PlayerEvolutionControl::OneSided() const {
    return _levelManager != nullptr && _levelManager->runnerSpecs != nullptr &&
           _levelManager->runnerSpecs->isOneSided;
}

void PlayerEvolutionControl::SetValues() {
    _levelManager = LevelManager::instance;
    _playercanvas = PlayerCanvas::instance;
    _playerAnimationController = PlayerAnimationController::instance;
    characters.clear();
    engine::SceneObject& self = Object();
    if (OneSided()) {
        for (std::size_t i = 0; i < self.ChildCount(); ++i) {
            characters.push_back(&self.Child(i));
        }
        return;
    }
    if (self.ChildCount() == 0) {
        return;
    }
    // Index 0 is the first child; after it the two branches alternate. With two models under each,
    // the order is child 0, evil 0, good 0, evil 1, good 1.
    characters.push_back(&self.Child(0));
    if (self.ChildCount() < 2) {
        return;
    }
    engine::SceneObject& good = self.Child(1);
    engine::SceneObject* evil = self.ChildCount() > 2 ? &self.Child(2) : nullptr;
    // The good branch sets the count: a missing evil partner leaves no gap in the list, and evil
    // models beyond the number of good ones are not listed.
    for (std::size_t k = 0; k < good.ChildCount(); ++k) {
        if (evil != nullptr && k < evil->ChildCount()) {
            characters.push_back(&evil->Child(k));
        }
        characters.push_back(&good.Child(k));
    }
}

void PlayerEvolutionControl::CheckForEvolution(float increaseRate) {
    UpdateOneSidedEvolution(increaseRate);
    if (OneSided()) {
        OneSidedCharacterSwitch();
    }
    if (_playercanvas != nullptr) {
        _playercanvas->ArrangeCanvasHeight();
        _playercanvas->OneSidedUpdateColorAndName();
    }
}

void PlayerEvolutionControl::UpdateOneSidedEvolution(float value) {
    const float old = evolutionProcess;
    // At 0.95 a step of 0.1 ends at 1, and the tween below runs between the limited values.
    evolutionProcess = std::clamp(old + value, 0.0f, 1.0f);
    engine::Image* fill = _playercanvas != nullptr ? _playercanvas->img_fill : nullptr;
    if (fill == nullptr) {
        return;
    }
    // A new step leaves a fill animation still running alone.
    engine::TweenManager::For(*Object().GetWorld())
        .FromTo<float>(old, evolutionProcess, kFillDuration,
                       [fill](float amount) { fill->SetFillAmount(amount); })
        .SetTarget(*fill);
}

void PlayerEvolutionControl::OneSidedCharacterSwitch() {
    if (characters.empty() || _levelManager == nullptr || _levelManager->runnerSpecs == nullptr) {
        return;
    }
    const auto stage = _levelManager->runnerSpecs->OneSidedStageFor(evolutionProcess, characters.size());
    if (!stage) {
        return;
    }
    engine::SceneObject* model = characters[static_cast<std::size_t>(*stage)];
    // A model that is already showing stops here, so a meter step within one stage does not
    // restart its animation.
    if (model == nullptr || model->ActiveInHierarchy()) {
        return;
    }
    const int shown = std::abs(characterIndex);
    if (shown < static_cast<int>(characters.size()) &&
        characters[static_cast<std::size_t>(shown)] != nullptr) {
        characters[static_cast<std::size_t>(shown)]->SetActive(false);
    }
    model->SetActive(true);
    characterIndex = *stage;
    if (_playerAnimationController != nullptr) {
        _playerAnimationController->animator = model->GetComponentInChildren<engine::AnimationPlayer>(true);
        // The new model's player has not been given the current state yet, so it is replayed; an
        // Attack starts from its beginning, with the blade switched off first if it was on.
        _playerAnimationController->SetAnimState(_playerAnimationController->currentState);
    }
    engine::Log::Info("Character Switched For One Sided");
}

}  // namespace stackfort
