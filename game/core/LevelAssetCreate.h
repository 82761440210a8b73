#pragma once
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/resources/AssetFields.h"

namespace stackfort {

// Design data "Scriptables/LevelAsset": the ordinary and the stronger enemy template of each
// island, by island index.
struct LevelAssetCreate {
    std::vector<engine::TemplateRef> standartEnemies;
    std::vector<engine::TemplateRef> strongerEnemies;
    static void Describe(engine::AssetFields<LevelAssetCreate>& f);
};

}  // namespace stackfort
