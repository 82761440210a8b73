/*
 * Sells the three character upgrades and keeps their labels, tints and saved levels in step.
 * Creation looks up the sheet, buttons, texts and images; start then takes the levels from the
 * save record and fills the labels. Upgrade checks money and limits, pays through MoneyTransfer,
 * raises the level, applies the effect through a table of member functions, and then refreshes and
 * saves. All per-upgrade arrays share one index order, and Activate slides the sheet independently
 * of purchases.
 */
#include "game/upgrades/UpgradePanel.h"

#include <algorithm>
#include <string>

#include "engine/audio/HapticPattern.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/economy/MoneyTransfer.h"
#include "game/player/Player.h"
#include "game/player/PlayerFight.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
constexpr int kButtonHolderChild = 2;
constexpr int kLevelTextChild = 1;
constexpr int kPriceTextChild = 3;
constexpr const char* kUpgradeNames[UpgradePanel::kUpgradeCount] = {"sword", "speed", "stack"};

// Stored levels count from 0 but are shown from 1, so level 0 reads "Lv.1".
std::string LevelText(int level) {
    return "Lv." + std::to_string(level + 1);
}
}  // namespace

UpgradePanel* UpgradePanel::instance = nullptr;

void UpgradePanel::Describe(engine::TypeBuilder<UpgradePanel>& t) {
    t.Operation("SetValues", &UpgradePanel::SetValues);
    t.Operation("Upgrade", &UpgradePanel::Upgrade);
    t.Operation("SwordButtonHandle", &UpgradePanel::SwordButtonHandle);
    t.Operation("SpeedButtonHandle", &UpgradePanel::SpeedButtonHandle);
    t.Operation("StackButtonHandle", &UpgradePanel::StackButtonHandle);
}

void UpgradePanel::OnCreate() {
    instance = this;
    live = this;
    sheet_ = ChildLookup::At(Object(), {0}, "upgrade sheet");
    // A missing sheet gives a null holder and then null buttons; the loops below skip those,
    // leaving their texts and images null, which the refresh code tolerates.
    engine::SceneObject* holder =
        sheet_ != nullptr ? ChildLookup::At(*sheet_, {kButtonHolderChild}, "upgrade button holder") : nullptr;
    for (int i = 0; i < kUpgradeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        list_upgrade_buttons_[at] =
            holder != nullptr
                ? ChildLookup::At(*holder, {i}, std::string(kUpgradeNames[i]) + " upgrade button")
                : nullptr;
    }
    for (int i = 0; i < kUpgradeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (list_upgrade_buttons_[at] != nullptr) {
            levelTexts[at] = ChildLookup::ComponentAt<engine::Text>(
                *list_upgrade_buttons_[at], {kLevelTextChild}, std::string(kUpgradeNames[i]) + " level text");
        }
    }
    for (int i = 0; i < kUpgradeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (list_upgrade_buttons_[at] != nullptr) {
            costTexts[at] = ChildLookup::ComponentAt<engine::Text>(
                *list_upgrade_buttons_[at], {kPriceTextChild}, std::string(kUpgradeNames[i]) + " price text");
        }
    }
    // The order must match the indices 0 sword, 1 speed, 2 stack, since Upgrade calls the entry at
    // the bought index.
    upgradeFunctions_ = {&UpgradePanel::SwordUpgradeHandle, &UpgradePanel::SpeedUpgradeHandle,
                         &UpgradePanel::StackUpgradeHandle};
    for (int i = 0; i < kUpgradeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (list_upgrade_buttons_[at] == nullptr) {
            continue;
        }
        buttonImages_[at] = list_upgrade_buttons_[at]->GetComponent<engine::Image>();
        if (buttonImages_[at] == nullptr) {
            engine::Log::Error("UpgradePanel: the " + std::string(kUpgradeNames[i]) + " upgrade button '" +
                               list_upgrade_buttons_[at]->Path() + "' has no Image to tint");
            continue;
        }
        // The button's own colour is kept before any tinting, because ColorizeButtons overwrites
        // it and needs this value to restore a buyable button.
        list_button_colors_[at] = buttonImages_[at]->color;
    }
}

void UpgradePanel::OnStart() {
    // The levels must be read first: SetValues returns without writing a label while the list is
    // null.
    GetData();
    SetValues();
}

void UpgradePanel::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
    if (live == this) {
        live = nullptr;
    }
}

void UpgradePanel::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::K)) {
        ResetUpgrades();
    }
}

void UpgradePanel::GetData() {
    // Taken by reference, so a list created below is stored in the save record itself and not only
    // in a local.
    SharedList<std::int32_t>& levels = DataController::gameData.playerUpgradeLevels;
    if (!levels) {
        engine::Log::Warning(
            "UpgradePanel: the save record has no upgrade levels (playerUpgradeLevels); starting "
            "every upgrade at level 0");
        levels = MakeList<std::int32_t>();
    }
    if (levels->size() < kUpgradeCount) {
        engine::Log::Warning(
            "UpgradePanel: the save record holds " + std::to_string(levels->size()) +
            " upgrade levels (playerUpgradeLevels) instead of 3; the missing ones start at 0");
        // Existing entries keep their values and only the added ones are 0: a list holding just 3
        // becomes 3, 0, 0.
        levels->resize(kUpgradeCount, 0);
    }
    // A damaged record could hold a level outside the tables; such a level is brought back in
    // range, so that prices and texts stay those of a real level.
    for (int i = 0; i < kUpgradeCount; ++i) {
        std::int32_t& level = (*levels)[static_cast<std::size_t>(i)];
        const int top = upgradeMaxLevels[static_cast<std::size_t>(i)];
        if (level < 0 || level > top) {
            // With a top of 5 for the sword, a stored 9 becomes 5 and a stored -2 becomes 0.
            const std::int32_t kept = std::clamp<std::int32_t>(level, 0, top);
            engine::Log::Warning("UpgradePanel: " + std::string(kUpgradeNames[i]) + " upgrade level " +
                                 std::to_string(level) + " in the save record is outside 0.." +
                                 std::to_string(top) + "; using " + std::to_string(kept));
            level = kept;
        }
    }
    upgradeLevels_ = levels;
}

void UpgradePanel::SetData() {
    DataController::gameData.playerUpgradeLevels = upgradeLevels_;
    DataController::Save();
}

// An index outside the list reads as level 0 instead of failing; Price, by contrast, throws for
// such an index through at().
int UpgradePanel::Level(int index) const {
    if (!upgradeLevels_ || index < 0 || static_cast<std::size_t>(index) >= upgradeLevels_->size()) {
        return 0;
    }
    return (*upgradeLevels_)[static_cast<std::size_t>(index)];
}

int UpgradePanel::Price(int index) const {
    const std::size_t at = static_cast<std::size_t>(index);
    // This is the price of the next level: speed at level 4 costs 20 + 4 * 30 = 140.
    return upgradeBaseCosts.at(at) + Level(index) * upgradeIncreases.at(at);
}

int UpgradePanel::UnlockedBridges() {
    const SharedList<bool>& bridges = DataController::gameData.bridgeUnlocked;
    // Counts the true entries; a record without a bridge list counts as no bridge opened.
    return bridges ? static_cast<int>(std::count(bridges->begin(), bridges->end(), true)) : 0;
}

int UpgradePanel::CarriedMoney() {
    return MoneyTransfer::instance != nullptr ? MoneyTransfer::instance->CurrentMoney() : 0;
}

bool UpgradePanel::IslandMaxReached(int index) const {
    // The limit grows with the bridges: with two opened, stack is capped at 3 * 2 = 6, so level 5
    // may still rise and level 6 may not. With none opened the cap is 0 and nothing can be bought.
    return Level(index) >= upgradeIslandLimits.at(static_cast<std::size_t>(index)) * UnlockedBridges();
}

void UpgradePanel::SetValues() {
    if (!upgradeLevels_) {
        return;
    }
    for (int i = 0; i < kUpgradeCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const int level = Level(i);
        std::string levelText;
        std::string costText;
        // The top level is tested before the island limit, so a finished upgrade reads "Max" even
        // when the island limit is reached too.
        if (level == upgradeMaxLevels[at]) {
            costText = "Max";
            levelText = "Max Lv.";
        } else if (IslandMaxReached(i)) {
            levelText = LevelText(level);
            costText = "Unlock Next Island";
        } else {
            costText = std::to_string(Price(i));
            levelText = LevelText(level);
        }
        if (levelTexts[at] != nullptr) {
            levelTexts[at]->SetText(levelText);
        }
        if (costTexts[at] != nullptr) {
            costTexts[at]->SetText(costText);
        }
        ColorizeButtons(i);
    }
}

void UpgradePanel::ColorizeButtons(int index) {
    const std::size_t at = static_cast<std::size_t>(index);
    engine::Image* image = buttonImages_.at(at);
    if (image == nullptr) {
        return;
    }
    // These are the same three conditions that Upgrade checks; change them together, or the tint
    // will disagree with what a press does.
    const bool buyable =
        CarriedMoney() >= Price(index) && Level(index) < upgradeMaxLevels[at] && !IslandMaxReached(index);
    image->color = buyable ? list_button_colors_[at] : notInteractableColor;
}

void UpgradePanel::Upgrade(int index) {
    if (index < 0 || index >= kUpgradeCount) {
        engine::Log::Warning("UpgradePanel: there is no upgrade " + std::to_string(index) +
                             " (0 sword, 1 speed, 2 stack)");
        return;
    }
    if (!upgradeLevels_) {
        return;
    }
    const std::size_t at = static_cast<std::size_t>(index);
    const int price = Price(index);
    if (CarriedMoney() < price) {
        return;
    }
    if (Level(index) >= upgradeMaxLevels[at] || IslandMaxReached(index)) {
        return;
    }
    // The instance cannot be null here: without one CarriedMoney gives 0, and the lowest price is
    // 20, so the money check has already returned.
    MoneyTransfer::instance->BulkPay(price);
    // The level rises before the effect, the labels and the save, so the price and texts that
    // SetValues shows are those of the new level.
    const int level = ++(*upgradeLevels_)[at];
    (this->*upgradeFunctions_[at])();
    SetValues();
    SetData();
    if (OrvaneEvents::instance != nullptr) {
        // The event name ends with the upgrade index and the value is the new level: a first speed
        // purchase sends "upgrade_made_to 1" with 1.
        OrvaneEvents::instance->CustomEvent(kEventName + std::to_string(index), level);
    }
    HapticsManager::Haptic(engine::HapticPattern::MediumImpact);
}

void UpgradePanel::SwordUpgradeHandle() {
    if (PlayerFight::instance != nullptr) {
        PlayerFight::instance->SetSword();
    }
}

void UpgradePanel::SpeedUpgradeHandle() {
    if (Player::instance != nullptr) {
        Player::instance->SetSpeed();
    }
}

void UpgradePanel::StackUpgradeHandle() {
    if (MoneyTransfer::instance != nullptr) {
        MoneyTransfer::instance->DefineStack();
    }
}

// Sets levels to 0 one at a time, applying the effect, saving and refreshing the labels after
// each; no money is paid back here.
void UpgradePanel::ResetUpgrades() {
    if (!upgradeLevels_) {
        return;
    }
    for (int i = 0; i < kUpgradeCount; ++i) {
        (*upgradeLevels_)[static_cast<std::size_t>(i)] = 0;
        // The sword's purchase effect raises it one stage from where it stands; a reset has it
        // take the level back from the record instead.
        if (i == kSword) {
            if (PlayerFight::instance != nullptr) {
                PlayerFight::instance->ReloadSword();
            }
        } else {
            (this->*upgradeFunctions_[static_cast<std::size_t>(i)])();
        }
        DataController::Save();
        SetValues();
    }
}

void UpgradePanel::Activate(bool status) {
    if (sheet_ == nullptr) {
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::For(*Object().GetWorld());
    // Both slides are stopped whichever way the sheet is to go, so a quick leave and return does
    // not have two tweens moving it in opposite directions.
    tweens.Kill(activate_);
    tweens.Kill(deactivate_);
    engine::Transform& sheet = sheet_->GetTransform();
    if (status) {
        sheet_->SetActive(true);
        activate_ = tweens.MoveY(sheet, kShownHeight, kSlideTime).SetEase(engine::Ease::OutExpo);
        // Carried money may have changed since the last refresh, so the tints are worked out again
        // at each opening; the texts do not depend on money.
        for (int i = 0; i < kUpgradeCount; ++i) {
            ColorizeButtons(i);
        }
    } else {
        // A local copy of the pointer lets the callback capture the sheet alone rather than the
        // panel.
        engine::SceneObject* sheetObject = sheet_;
        // Deactivation waits for the end of the slide; doing it at once would make the sheet
        // vanish instead of moving down.
        deactivate_ = tweens.MoveY(sheet, kHiddenHeight, kSlideTime)
                          .SetEase(engine::Ease::OutExpo)
                          .OnComplete([sheetObject] { sheetObject->SetActive(false); });
    }
}

}  // namespace stackfort
