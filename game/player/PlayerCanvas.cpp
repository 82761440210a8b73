/*
 * Keeps the evolution label in step with PlayerEvolutionControl. OnStart finds the text and image
 * by child position and sets the first fill; after that PlayerEvolutionControl animates img_fill
 * itself and calls ArrangeCanvasHeight and OneSidedUpdateColorAndName once its meter and model
 * index are up to date. Both read those values anew and return quietly while a component they
 * depend on is absent.
 */
#include "game/player/PlayerCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/RunnerSpecs.h"
#include "game/player/PlayerEvolutionControl.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

PlayerCanvas* PlayerCanvas::instance = nullptr;

void PlayerCanvas::Describe(engine::TypeBuilder<PlayerCanvas>& t) {
    t.Operation("ArrangeCanvasHeight", &PlayerCanvas::ArrangeCanvasHeight);
    t.Operation("OneSidedUpdateColorAndName", &PlayerCanvas::OneSidedUpdateColorAndName);
}

void PlayerCanvas::OnCreate() {
    instance = this;
}

void PlayerCanvas::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerCanvas::OnStart() {
    SetValues();
}

void PlayerCanvas::SetValues() {
    _levelManager = LevelManager::instance;
    _playerEvolutionControl = PlayerEvolutionControl::instance;
    t_evolution_ = ChildLookup::ComponentAt<engine::Text>(Object(), {0}, "evolution name text");
    img_fill = ChildLookup::ComponentAt<engine::Image>(Object(), {1, 0}, "evolution fill image");
    // The bar takes the stored value at once, so a meter that starts above 0 is shown right before
    // its first change.
    if (img_fill != nullptr && _playerEvolutionControl != nullptr) {
        img_fill->SetFillAmount(_playerEvolutionControl->evolutionProcess);
    }
}

void PlayerCanvas::ArrangeCanvasHeight() {
    if (_playerEvolutionControl == nullptr) {
        return;
    }
    // The sign is dropped: index -2 uses kHeights[2], which is 2.7.
    const int shown = std::abs(_playerEvolutionControl->characterIndex);
    if (shown >= static_cast<int>(std::size(kHeights))) {
        return;
    }
    engine::Transform& label = GetTransform();
    engine::Vec3 position = label.LocalPosition();
    position.y = kHeights[shown];
    label.SetLocalPosition(position);
}

void PlayerCanvas::OneSidedUpdateColorAndName() {
    if (_playerEvolutionControl == nullptr || _levelManager == nullptr ||
        _levelManager->runnerSpecs == nullptr) {
        return;
    }
    const RunnerSpecs& specs = *_levelManager->runnerSpecs;
    // A stage needs both a name and a colour, so the shorter list sets the count: 4 names and 3
    // colours give 3 stages to choose from.
    const std::size_t named =
        std::min(specs.oneSidedEvolutionNames.size(), specs.oneSidedEvolveColors.size());
    const auto stage = specs.OneSidedStageFor(_playerEvolutionControl->evolutionProcess, named);
    if (!stage) {
        return;
    }
    const auto i = static_cast<std::size_t>(*stage);
    if (img_fill != nullptr) {
        img_fill->color = specs.oneSidedEvolveColors[i];
    }
    if (t_evolution_ != nullptr) {
        t_evolution_->SetText(specs.oneSidedEvolutionNames[i]);
    }
}

}  // namespace stackfort
