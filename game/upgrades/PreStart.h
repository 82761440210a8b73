#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Text;
}

namespace stackfort {

// The screen over the game scene before play: holds the run in BeforeStart, names the island
// last reached and starts the run on the player's start action.
//
// Its three coin-priced upgrade entries are dormant: nothing loads their stored levels, wires
// their labels or credits coins, so they are not shown and their effects do nothing. The
// developer console credits coins and buys them. A purchase pays its price in coins.
//
// Layout: the first child's fourth child holds the island label text.
class PreStart : public engine::ComponentOf<PreStart> {
public:
    static constexpr const char* kTypeName = "PreStart";
    static void Describe(engine::TypeBuilder<PreStart>& t);
    static PreStart* instance;

    std::array<engine::Text*, 3> upgradeTexts{};
    std::array<engine::Text*, 3> upgradeCostTexts{};
    std::array<int, 3> baseCosts{150, 200, 250};
    std::array<int, 3> increaseLevels{25, 50, 75};
    std::array<int, 3> upgradeLevels{0, 0, 0};
    std::array<int, 3> upgradeMaxLevels{6, 5, 5};

    void GameStarter();
    void UpdateUpgradeLevel(int upgradeNumber);
    // Shows each entry's stored level and its price, "MAX!" at the highest level, on the labels
    // that are wired.
    void UpgradeSetter();

    // Entry 0 to 2: the stored level, and the price of the next level at it.
    static int StoredUpgradeLevel(int entry);
    int UpgradePrice(int entry) const;
    bool AtMaxLevel(int entry) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    engine::Text* IslandLabel() const { return islandText_; }

private:
    void SetValues();
    void UpgradeOneAction() {}
    void UpgradeTwoAction() {}
    void UpgradeThreeAction() {}

    engine::Text* islandText_ = nullptr;
};

}  // namespace stackfort
