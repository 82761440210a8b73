#include "game/defence/DefenceComponents.h"

#include "engine/core/TypeRegistry.h"
#include "game/defence/Enemy.h"
#include "game/defence/EnemySpawner.h"
#include "game/defence/Turret.h"

namespace stackfort {

void DefenceComponents::Register() {
    engine::TypeRegistry::Instance().Register<Enemy>();
    engine::TypeRegistry::Instance().Register<EnemySpawner>();
    engine::TypeRegistry::Instance().Register<Turret>();
}

}  // namespace stackfort
