#include "game/economy/EconomyComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/economy/MoneyTransfer.h"

namespace stackfort {

void EconomyComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<MoneyTransfer>();
}

}  // namespace stackfort
