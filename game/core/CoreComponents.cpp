/*
 * Ties the GameState values to the names used for them as text and registers three component types
 * with the engine's type registry. Nothing derives the names from the enum, so a value added to
 * GameState needs a row here too.
 */
#include "game/core/CoreComponents.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"

namespace stackfort {

void CoreComponents::Register() {
    engine::EnumNames<GameState>::Set({
        {"BeforeStart", GameState::BeforeStart},
        {"Normal", GameState::Normal},
        {"Victory", GameState::Victory},
        {"Failed", GameState::Failed},
        {"Finish", GameState::Finish},
        {"TutorialPlaying", GameState::TutorialPlaying},
    });
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<EventManager>();
    registry.Register<GameManager>();
    registry.Register<LevelManager>();
}

}  // namespace stackfort
