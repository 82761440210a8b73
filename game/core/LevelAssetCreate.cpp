/*
 * Binds the two enemy lists to their asset keys, which must match the asset's spelling,
 * "standartEnemies" included.
 */
#include "game/core/LevelAssetCreate.h"

#include "engine/resources/AssetFields.h"

namespace stackfort {

void LevelAssetCreate::Describe(engine::AssetFields<LevelAssetCreate>& f) {
    f.Field("standartEnemies", &LevelAssetCreate::standartEnemies);
    f.Field("strongerEnemies", &LevelAssetCreate::strongerEnemies);
}

}  // namespace stackfort
