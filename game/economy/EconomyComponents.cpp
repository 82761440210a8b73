/*
 * Puts the four component types of the economy into the shared type registry through one static
 * call, which reads nothing else and keeps no state.
 */
#include "game/economy/EconomyComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/economy/HealthCanvasControl.h"
#include "game/economy/Money.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneyTransfer.h"

namespace stackfort {

void EconomyComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<HealthCanvasControl>();
    registry.Register<Money>();
    registry.Register<MoneySpawner>();
    registry.Register<MoneyTransfer>();
}

}  // namespace stackfort
