/*
 * Hands the three upgrade component types to the engine's type registry, so PreStart, UpgradeArea
 * and UpgradePanel are registered by one call.
 */
#include "game/upgrades/UpgradeComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/upgrades/PreStart.h"
#include "game/upgrades/UpgradeArea.h"
#include "game/upgrades/UpgradePanel.h"

namespace stackfort {

void UpgradeComponents::Register() {
    engine::TypeRegistry::Instance().Register<PreStart>();
    engine::TypeRegistry::Instance().Register<UpgradeArea>();
    engine::TypeRegistry::Instance().Register<UpgradePanel>();
}

}  // namespace stackfort
