#include "game/GameComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/CoreComponents.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/islands/IslandComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "game/ui/UiComponents.h"

namespace stackfort {

void GameComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<EventManager>();
    registry.Register<GameManager>();
    CoreRunComponents::Register();
    IslandComponents::Register();
    PlayerComponents::Register();
    PresentationComponents::Register();
    UiComponents::Register();
}

}  // namespace stackfort
