/*
 * Runs the screen shown before play and sells its three upgrade entries. On start it sets the
 * shared game state to BeforeStart and writes the island label; GameStarter then swaps the HUD
 * from pre-start to in-run content, starts the camera movement, shows a tutorial message or asks
 * for a spawn check, and hides this object. A purchase goes from UpdateUpgradeLevel through the
 * price and level checks to GameManager, which holds the coins and the levels, and ends by
 * refreshing the labels.
 */
#include "game/upgrades/PreStart.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/UpperPanel.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

PreStart* PreStart::instance = nullptr;

void PreStart::Describe(engine::TypeBuilder<PreStart>& t) {
    t.Operation("GameStarter", &PreStart::GameStarter);
    t.Operation("UpdateUpgradeLevel", &PreStart::UpdateUpgradeLevel);
}

void PreStart::OnCreate() {
    instance = this;
}

void PreStart::OnDestroy() {
    // Cleared only while it still points here, so destroying an older screen does not drop the
    // registration of a newer one.
    if (instance == this) {
        instance = nullptr;
    }
}

void PreStart::OnStart() {
    SetValues();
}

void PreStart::SetValues() {
    LevelManager::gameState = GameState::BeforeStart;
    islandText_ = ChildLookup::ComponentAt<engine::Text>(Object(), {0, 3}, "island label");
    if (islandText_ != nullptr) {
        // The stored index counts from 0, so index 0 reads "ISLAND 1".
        islandText_->SetText("ISLAND " + std::to_string(DataController::gameData.lastIslandIndex + 1));
    }
    if (OrvaneEvents::instance != nullptr) {
        OrvaneEvents::instance->LevelStartedEvent(GameManager::Level());
    }
}

void PreStart::GameStarter() {
    UpperPanel* hud = UpperPanel::instance;
    // Two children are needed because both index 0 and index 1 are addressed below.
    if (hud != nullptr && hud->Object().ChildCount() >= 2) {
        hud->Object().Child(0).SetActive(true);
        hud->Object().Child(1).SetActive(false);
    }
    if (OrvaneEvents::instance != nullptr) {
        OrvaneEvents::instance->LevelStartedEvent(GameManager::Level());
    }
    if (CameraController::instance != nullptr) {
        CameraController::instance->GameStartMovement();
    }
    if (hud != nullptr && hud->levelbar != nullptr) {
        // Without a remote config manager the level bar is shown.
        const bool levelSystem =
            RemoteConfigManager::instance == nullptr || RemoteConfigManager::instance->levelSystemActive;
        hud->levelbar->SetActive(levelSystem);
    }
    // A counter below 1 shows the tutorial message and skips the spawn check; from 1 on, the check
    // is requested through the manager, or by raising the static event when no manager exists.
    if (GameManager::TutorialCounter() < 1) {
        if (hud != nullptr) {
            hud->TutTexter(true, "Collect Money", 4.0f);
        }
    } else if (EventManager::instance != nullptr) {
        EventManager::instance->ChechForSpawnListener();
    } else {
        EventManager::CheckForSpawn.Raise();
    }
    Object().SetActive(false);
}

int PreStart::StoredUpgradeLevel(int entry) {
    switch (entry) {
        case 0:
            return GameManager::UpgradeOneLevel();
        case 1:
            return GameManager::UpgradeTwoLevel();
        default:
            return GameManager::UpgradeThreeLevel();
    }
}

// Level 1 costs the base and each level above it adds one step: entry 0 at level 3 costs 150 + 25
// * 2 = 200.
int PreStart::UpgradePrice(int entry) const {
    const auto i = static_cast<std::size_t>(entry);
    return baseCosts[i] + increaseLevels[i] * (StoredUpgradeLevel(entry) - 1);
}

bool PreStart::AtMaxLevel(int entry) const {
    return StoredUpgradeLevel(entry) >= upgradeMaxLevels[static_cast<std::size_t>(entry)];
}

void PreStart::UpgradeSetter() {
    for (int entry = 0; entry < 3; ++entry) {
        const auto i = static_cast<std::size_t>(entry);
        if (upgradeTexts[i] != nullptr) {
            upgradeTexts[i]->SetText(std::to_string(StoredUpgradeLevel(entry)));
        }
        if (upgradeCostTexts[i] != nullptr) {
            upgradeCostTexts[i]->SetText(AtMaxLevel(entry) ? "MAX!" : std::to_string(UpgradePrice(entry)));
        }
    }
}

void PreStart::UpdateUpgradeLevel(int upgradeNumber) {
    // Callers count entries from 1 while the arrays count from 0; this check keeps the index below
    // within 0 to 2.
    if (upgradeNumber < 1 || upgradeNumber > 3) {
        engine::Log::Warning("PreStart: no upgrade entry " + std::to_string(upgradeNumber));
        return;
    }
    const int entry = upgradeNumber - 1;
    const int price = UpgradePrice(entry);
    engine::Log::Info("Upgrade Nr. " + std::to_string(upgradeNumber) + " cost" + std::to_string(price));
    // Nothing has changed yet at this point, so a refused purchase leaves coins and level as they
    // were.
    if (AtMaxLevel(entry) || GameManager::Coin() < price) {
        return;
    }
    // The price is paid: a purchase that kept the coins would make every later one free.
    GameManager::SetCoin(GameManager::Coin() - price);
    const std::int32_t level = StoredUpgradeLevel(entry) + 1;
    if (entry == 0) {
        GameManager::SetUpgradeOneLevel(level);
    } else if (entry == 1) {
        GameManager::SetUpgradeTwoLevel(level);
    } else {
        GameManager::SetUpgradeThreeLevel(level);
    }
    upgradeLevels[static_cast<std::size_t>(entry)] = level;
    // Must follow the store above, because the labels are built from the stored levels.
    UpgradeSetter();
    if (entry == 0) {
        UpgradeOneAction();
    } else if (entry == 1) {
        UpgradeTwoAction();
    } else {
        UpgradeThreeAction();
    }
}

}  // namespace stackfort
