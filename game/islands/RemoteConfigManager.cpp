/*
 * Holds the game's tunable values and overwrites some of them from the remote configuration when
 * the component is created. Other code reaches the fields through the shared instance, so they
 * hold the remote values only once OnCreate has run.
 */
#include "game/islands/RemoteConfigManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/publisher/RemoteConfig.h"

namespace stackfort {

RemoteConfigManager* RemoteConfigManager::instance = nullptr;

void RemoteConfigManager::Describe(engine::TypeBuilder<RemoteConfigManager>& t) {
    t.Field("mouseSensivity", &RemoteConfigManager::mouseSensivity);
    t.Field("islandUnlockType", &RemoteConfigManager::islandUnlockType);
    t.Field("islandUnlockDependencyActive", &RemoteConfigManager::islandUnlockDependencyActive);
    t.Field("bridgeUnlockValue", &RemoteConfigManager::bridgeUnlockValue);
    t.Field("bridgeUnlockMul", &RemoteConfigManager::bridgeUnlockMul);
    t.Field("levelSystemActive", &RemoteConfigManager::levelSystemActive);
    t.Field("expEnemyKill", &RemoteConfigManager::expEnemyKill);
    t.Field("expTowerUpgrade", &RemoteConfigManager::expTowerUpgrade);
    t.Field("expBridgeUnlock", &RemoteConfigManager::expBridgeUnlock);
}

void RemoteConfigManager::SetRemoteValues() {
    engine::RemoteConfig& remote = engine::RemoteConfig::Instance();
    // Once per load of the scene: an edited file is taken at the next load.
    remote.Refresh();
    // Each read passes the field's present value as the fallback, so the value set before this
    // call serves as the default. The fields mouseSensivity and expEnemyKill are not read here and
    // keep what they hold.
    islandUnlockType = remote.GetString("islandUnlockType", islandUnlockType);
    islandUnlockDependencyActive =
        remote.GetBool("islandUnlockDependencyActive", islandUnlockDependencyActive);
    bridgeUnlockValue = remote.GetFloat("bridgeUnlockValue", bridgeUnlockValue);
    bridgeUnlockMul = remote.GetFloat("bridgeUnlockMul", bridgeUnlockMul);
    levelSystemActive = remote.GetBool("levelSystemActive", levelSystemActive);
    expBridgeUnlock = remote.GetFloat("expBridgeUnlock", expBridgeUnlock);
    expTowerUpgrade = remote.GetFloat("expTowerUpgrade", expTowerUpgrade);
}

void RemoteConfigManager::OnCreate() {
    instance = this;
    SetRemoteValues();
}

void RemoteConfigManager::OnDestroy() {
    // A manager created later may have taken over the pointer; it is then left alone.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace stackfort
