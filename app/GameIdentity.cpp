#include "app/GameIdentity.h"

#include "engine/publisher/Analytics.h"
#include "engine/publisher/RemoteConfig.h"

namespace stackfort {

std::set<std::string, std::less<>> RemoteSettingNames() {
    // What RemoteConfigManager looks up (a test holds the two together).
    return {"islandUnlockType",  "islandUnlockDependencyActive",
            "bridgeUnlockValue", "bridgeUnlockMul",
            "levelSystemActive", "expBridgeUnlock",
            "expTowerUpgrade"};
}

engine::AppIdentity GameIdentity() {
    engine::AppIdentity identity;
    identity.name = "Stackfort";
    identity.command = "stackfort";
    identity.dataFolderName = "stackfort";
    identity.logFileName = "stackfort.log";
    identity.windowTitle = "Stackfort";
    identity.collisionMatrixPath = "Settings/CollisionMatrix";
    identity.assetsVariable = "STACKFORT_ASSETS";
    // As cmake --install lays it out (app/CMakeLists.txt).
    identity.installedAssets = "../share/stackfort/assets";
    identity.startServices = [](const engine::RunOptions& options) {
        engine::RemoteConfig::Instance().Configure(options.remoteConfig);
        engine::RemoteConfig::Instance().SetKnownNames(RemoteSettingNames());
        engine::Analytics::Instance().Configure(options.analytics);
    };
    // Every event of the run is in the file before the process goes on.
    identity.stopServices = [] { engine::Analytics::Instance().Shutdown(); };
    return identity;
}

}  // namespace stackfort
