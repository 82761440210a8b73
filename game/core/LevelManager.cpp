#include "game/core/LevelManager.h"

namespace stackfort {

LevelManager* LevelManager::instance = nullptr;
GameState LevelManager::gameState = GameState::BeforeStart;

}  // namespace stackfort
