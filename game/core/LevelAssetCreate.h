#pragma once
#include <vector>

#include "engine/core/TemplateRef.h"

namespace engine {
// Describe fills these in the source; the header only declares it.
template <class T>
class AssetFields;
}  // namespace engine

namespace stackfort {

// Design data "Scriptables/LevelAsset": the ordinary and the stronger enemy template of each
// island, by island index.
struct LevelAssetCreate {
    std::vector<engine::TemplateRef> standartEnemies;
    std::vector<engine::TemplateRef> strongerEnemies;
    static void Describe(engine::AssetFields<LevelAssetCreate>& f);
};

}  // namespace stackfort
