/*
 * Registers the six defence components and then the ammo kind names with the engine, so that
 * authored scenes can refer to both; it has to run before such a scene is loaded.
 */
#include "game/defence/DefenceComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/defence/AmmoType.h"
#include "game/defence/Bullet.h"
#include "game/defence/Enemy.h"
#include "game/defence/EnemySpawner.h"
#include "game/defence/RangedTowerAttack.h"
#include "game/defence/Turret.h"
#include "game/defence/TurretPart.h"

namespace stackfort {

void DefenceComponents::Register() {
    engine::TypeRegistry::Instance().Register<Enemy>();
    engine::TypeRegistry::Instance().Register<EnemySpawner>();
    engine::TypeRegistry::Instance().Register<Turret>();
    engine::TypeRegistry::Instance().Register<RangedTowerAttack>();
    engine::TypeRegistry::Instance().Register<Bullet>();
    engine::TypeRegistry::Instance().Register<TurretPart>();
    RegisterAmmoTypeNames();
}

}  // namespace stackfort
