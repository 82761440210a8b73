#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/tween/TweenHandle.h"
#include "game/islands/IslandUpgradeOffer.h"
#include "game/save/SaveGameData.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The upgrade panel: three permanent upgrades of the character (0 sword, 1 speed, 2 stack),
// bought with carried bills. Each has a price that rises by a fixed step per level, a top level
// and an island limit: every opened bridge allows that many more levels. The levels are the
// save record's playerUpgradeLevels list itself, saved at every purchase.
//
// Layout it relies on: the first child is the sliding sheet; the sheet's third child holds the
// three buttons (sword, speed, stack) as its children 0, 1, 2; each button carries an image, its
// second child the level text and its fourth child the price text.
//
// The sheet slides in the canvas's units: its transform's vertical position is its offset from
// the place its rect gives it, so shown is 0 (resting at the bottom of the screen, where it is
// anchored) and hidden is -900, below the screen at any window size while the sheet is at most
// 900 units tall.
class UpgradePanel : public engine::ComponentOf<UpgradePanel>, public IslandUpgradeOffer {
public:
    static constexpr const char* kTypeName = "UpgradePanel";
    static void Describe(engine::TypeBuilder<UpgradePanel>& t);

    static UpgradePanel* instance;

    static constexpr int kUpgradeCount = 3;
    static constexpr int kSword = 0;
    static constexpr int kSpeed = 1;
    static constexpr int kStack = 2;
    static constexpr float kShownHeight = 0.0f;
    static constexpr float kHiddenHeight = -900.0f;
    static constexpr float kSlideTime = 1.0f;
    static constexpr const char* kEventName = "upgrade_made_to ";

    std::array<engine::Text*, kUpgradeCount> levelTexts{};
    std::array<engine::Text*, kUpgradeCount> costTexts{};
    const std::array<int, kUpgradeCount> upgradeBaseCosts{50, 20, 35};
    const std::array<int, kUpgradeCount> upgradeIncreases{75, 30, 20};
    const std::array<int, kUpgradeCount> upgradeMaxLevels{5, 15, 20};
    const std::array<int, kUpgradeCount> upgradeIslandLimits{1, 2, 3};
    engine::Color notInteractableColor{0.8f, 0.8f, 0.8f, 1.0f};

    // Opens (slides the sheet up) or closes (slides it down, then deactivates it).
    void Activate(bool status);
    // Every label and tint from the levels, the opened bridges and the carried money.
    void SetValues() override;
    // Buys one level of upgrade `index` when it is affordable and allowed; otherwise nothing.
    void Upgrade(int index);
    void SwordButtonHandle() { Upgrade(kSword); }
    void SpeedButtonHandle() { Upgrade(kSpeed); }
    void StackButtonHandle() { Upgrade(kStack); }

    // The level of upgrade `index` (0 before the panel has read the record).
    int Level(int index) const;
    int Price(int index) const;
    engine::SceneObject* Sheet() const { return sheet_; }
    engine::Image* ButtonImage(int index) const { return buttonImages_.at(static_cast<std::size_t>(index)); }
    engine::Color AvailableColor(int index) const {
        return list_button_colors_.at(static_cast<std::size_t>(index));
    }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void GetData();
    void SetData();
    bool IslandMaxReached(int index) const;
    void ColorizeButtons(int index);
    void SwordUpgradeHandle();
    void SpeedUpgradeHandle();
    void StackUpgradeHandle();
    // The development key K: every level back to 0, each effect re-applied and saved.
    void ResetUpgrades();
    static int UnlockedBridges();
    static int CarriedMoney();

    SharedList<std::int32_t> upgradeLevels_;
    std::array<void (UpgradePanel::*)(), kUpgradeCount> upgradeFunctions_{};
    engine::TweenHandle activate_;
    engine::TweenHandle deactivate_;
    engine::SceneObject* sheet_ = nullptr;
    std::array<engine::SceneObject*, kUpgradeCount> list_upgrade_buttons_{};
    std::array<engine::Image*, kUpgradeCount> buttonImages_{};
    std::array<engine::Color, kUpgradeCount> list_button_colors_{};
};

}  // namespace stackfort
