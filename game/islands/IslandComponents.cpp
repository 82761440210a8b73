/*
 * Enters the island component types in the engine's shared type registry, in one call. The
 * interfaces CarriedBills, IslandEnemySpawner, IslandGenerator and IslandUpgradeOffer are not
 * entered, because they are abstract and other classes implement them.
 */
#include "game/islands/IslandComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/IslandPassChecher.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"

namespace stackfort {

void IslandComponents::Register() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<CanvasControl>();
    registry.Register<RemoteConfigManager>();
    registry.Register<EnvironmentController>();
    registry.Register<AreaController>();
    registry.Register<Bridge>();
    registry.Register<BridgeMeshes>();
    registry.Register<IslandPassChecher>();
    registry.Register<TestingManager>();
}

}  // namespace stackfort
