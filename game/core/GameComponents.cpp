/*
 * Registers the event hub and the boot component only; CoreComponents also covers LevelManager and
 * the GameState names.
 */
#include "game/core/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace stackfort {

void GameComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<EventManager>();
    registry.Register<GameManager>();
}

}  // namespace stackfort
