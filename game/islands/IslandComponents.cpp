#include "game/islands/IslandComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/RemoteConfigManager.h"

namespace stackfort {

void IslandComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<CanvasControl>();
    registry.Register<RemoteConfigManager>();
}

}  // namespace stackfort
