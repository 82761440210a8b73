#include "game/core/LevelAssetCreate.h"

namespace stackfort {

void LevelAssetCreate::Describe(engine::AssetFields<LevelAssetCreate>& f) {
    f.Field("standartEnemies", &LevelAssetCreate::standartEnemies);
    f.Field("strongerEnemies", &LevelAssetCreate::strongerEnemies);
}

}  // namespace stackfort
