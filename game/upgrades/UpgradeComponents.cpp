#include "game/upgrades/UpgradeComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/upgrades/PreStart.h"

namespace stackfort {

void UpgradeComponents::Register() {
    engine::TypeRegistry::Instance().Register<PreStart>();
}

}  // namespace stackfort
