#include "game/economy/EconomyComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/economy/HealthCanvasControl.h"

namespace stackfort {

void EconomyComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<HealthCanvasControl>();
}

}  // namespace stackfort
