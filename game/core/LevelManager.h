#pragma once
#include "engine/core/Component.h"
#include "game/core/GameState.h"

namespace stackfort {

// The game scene's run state and money pools.
class LevelManager : public engine::ComponentOf<LevelManager> {
public:
    static constexpr const char* kTypeName = "LevelManager";
    static LevelManager* instance;
    // Starts as BeforeStart at launch and keeps its value across scene reloads.
    static GameState gameState;
};

}  // namespace stackfort
