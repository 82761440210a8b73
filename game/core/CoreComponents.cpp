#include "game/core/CoreComponents.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"

namespace stackfort {

void CoreRunComponents::Register() {
    engine::EnumNames<GameState>::Set({
        {"BeforeStart", GameState::BeforeStart},
        {"Normal", GameState::Normal},
        {"Victory", GameState::Victory},
        {"Failed", GameState::Failed},
        {"Finish", GameState::Finish},
        {"TutorialPlaying", GameState::TutorialPlaying},
    });
    engine::TypeRegistry::Instance().Register<LevelManager>();
}

}  // namespace stackfort
