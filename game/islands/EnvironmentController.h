#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "game/save/SaveGameData.h"

namespace stackfort {

class AreaController;
class Bridge;
struct LevelAssetCreate;

// The scene's island list. When created it collects every island (AreaController) on its object
// and active descendants in hierarchy order; list position i must hold the island whose index
// is i. Before its first frame it hands every island its enemy templates, has each set itself up
// from the save record, and places the character next to the generator of the island reached
// last. It also answers which bridge is the next one to buy.
class EnvironmentController : public engine::ComponentOf<EnvironmentController> {
public:
    static constexpr const char* kTypeName = "EnvironmentController";
    static void Describe(engine::TypeBuilder<EnvironmentController>& t);
    static EnvironmentController* instance;

    // Where the character starts from the generator of the island reached last.
    static constexpr engine::Vec3 kStartOffset{-3.0f, 0.0f, 5.0f};

    std::vector<AreaController*> _areas;

    // The bridge of the island at position u, u being the number of bridges the save record
    // holds open; none when u is not below the number of islands or that island has no bridge.
    Bridge* CurrentBridge() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // `lastIslandIndex` of the save record, clamped to the list (with a warning) when it names
    // no island.
    int LastIsland() const;
    void PlaceCharacter(int island) const;

    std::shared_ptr<const LevelAssetCreate> levelAsset_;
    SharedList<bool> areaUnlocked_;
    SharedList<std::int32_t> areaCosts_;
};

}  // namespace stackfort
