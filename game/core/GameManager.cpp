/*
 * Gives the game's integer settings typed access to the engine's settings store and runs the boot
 * step. On creation the component fills in missing keys, then has DataController load the save
 * record. That load calls back into the static accessors here to read and update FirstTimeLoad and
 * FieldCount.
 */
#include "game/core/GameManager.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/SettingsStore.h"
#include "game/core/DataController.h"

namespace stackfort {

GameManager* GameManager::instance = nullptr;

namespace {
engine::SettingsStore& Store() {
    return engine::SettingsStore::Current();
}

// Reads that give their own default while the key is absent.
std::int32_t GetOwnDefault(const char* key, std::int32_t fallback) {
    return Store().HasKey(key) ? Store().GetInt(key) : fallback;
}
// An absent key reads as 0 even where the boot default differs: Sound() gives 0 before
// WriteMissingDefaults has run on an empty store and 1 afterwards.
std::int32_t GetStoreDefault(const char* key) {
    return Store().GetInt(key, 0);
}
void Set(const char* key, std::int32_t value) {
    Store().SetInt(key, value);
}

struct BootDefault {
    const char* key;
    std::int32_t value;
};
// The values for level, vibration, firstTimeLoad, fieldCount and tutorialCounter repeat the
// fallbacks in their getters, so change both together. The array size must match the rows: with
// fewer than ten, the remaining entries would carry a null key.
constexpr std::array<BootDefault, 10> kBootDefaults{{
    {"level", 1},
    {"vibration", 1},
    {"soundLevel", 1},
    {"upgradeOneLevel", 1},
    {"upgradeTwoLevel", 1},
    {"upgradeThreeLevel", 1},
    {"coin", 0},
    {"firstTimeLoad", 0},
    {"fieldCount", 26},
    {"tutorialCounter", 0},
}};
}  // namespace

std::int32_t GameManager::Level() {
    return GetOwnDefault("level", 1);
}
void GameManager::SetLevel(std::int32_t value) {
    Set("level", value);
}
std::int32_t GameManager::Vibration() {
    return GetOwnDefault("vibration", 1);
}
void GameManager::SetVibration(std::int32_t value) {
    Set("vibration", value);
}
std::int32_t GameManager::Sound() {
    return GetStoreDefault("soundLevel");
}
void GameManager::SetSound(std::int32_t value) {
    Set("soundLevel", value);
}
std::int32_t GameManager::UpgradeOneLevel() {
    return GetStoreDefault("upgradeOneLevel");
}
void GameManager::SetUpgradeOneLevel(std::int32_t value) {
    Set("upgradeOneLevel", value);
}
std::int32_t GameManager::UpgradeTwoLevel() {
    return GetStoreDefault("upgradeTwoLevel");
}
void GameManager::SetUpgradeTwoLevel(std::int32_t value) {
    Set("upgradeTwoLevel", value);
}
std::int32_t GameManager::UpgradeThreeLevel() {
    return GetStoreDefault("upgradeThreeLevel");
}
void GameManager::SetUpgradeThreeLevel(std::int32_t value) {
    Set("upgradeThreeLevel", value);
}
std::int32_t GameManager::Coin() {
    return GetStoreDefault("coin");
}
void GameManager::SetCoin(std::int32_t value) {
    Set("coin", value);
}
std::int32_t GameManager::FirstTimeLoad() {
    return GetOwnDefault("firstTimeLoad", 0);
}
void GameManager::SetFirstTimeLoad(std::int32_t value) {
    Set("firstTimeLoad", value);
}
std::int32_t GameManager::FieldCount() {
    return GetOwnDefault("fieldCount", 26);
}
void GameManager::SetFieldCount(std::int32_t value) {
    Set("fieldCount", value);
}
std::int32_t GameManager::TutorialCounter() {
    return GetOwnDefault("tutorialCounter", 0);
}
void GameManager::SetTutorialCounter(std::int32_t value) {
    Set("tutorialCounter", value);
}

void GameManager::WriteMissingDefaults() {
    // One write for all of them: a first launch would otherwise wait for ten.
    std::vector<std::pair<std::string, int32_t>> missing;
    // Only absent keys are collected: if the store holds just "coin" at 30, nine pairs are written
    // and the coin stays 30.
    for (const BootDefault& d : kBootDefaults) {
        if (!Store().HasKey(d.key)) {
            missing.emplace_back(d.key, d.value);
        }
    }
    Store().SetInts(missing);
}

void GameManager::OnCreate() {
    // The first copy stays the instance, and a later one schedules its own object for removal
    // without touching the pointer.
    if (instance != nullptr && instance != this) {
        // A later copy (the first scene loaded again) still refreshes settings and the save
        // record before it goes.
        Object().GetWorld()->Destroy(Object());
    } else {
        instance = this;
        Object().GetWorld()->KeepAcrossLoads(Object());
    }
    // On an empty store this leaves firstTimeLoad at 0, the value on which Load starts a new game.
    WriteMissingDefaults();
    DataController::Load();
}

void GameManager::OnDestroy() {
    // A later copy that is destroyed must not clear the pointer to the surviving one.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
