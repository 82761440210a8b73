#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

// The game's remotely tunable values: the island-unlock rule and its numbers, whether the
// level bar is shown, the experience rewards and the drag sensitivity. Each field starts with
// its authored value; when the component is created, the fields that have a remote name are
// replaced by the publisher's remote settings, the authored value being the fallback, and
// keep those answers for the rest of the scene. Others read the fields through `instance`.
class RemoteConfigManager : public engine::ComponentOf<RemoteConfigManager> {
public:
    static constexpr const char* kTypeName = "RemoteConfigManager";
    static RemoteConfigManager* instance;

    // Copied by the drag input; not tuned remotely.
    float mouseSensivity = 2.0f;
    // "timebased", "towerbased" or "killbased", compared ignoring letter case.
    std::string islandUnlockType = "timebased";
    // When false, bridges can be paid at once.
    bool islandUnlockDependencyActive = false;
    // The unlock target's base V and its growth M per opened bridge.
    float bridgeUnlockValue = 2.0f;
    float bridgeUnlockMul = 2.0f;
    // Whether the HUD shows the level bar when the run starts.
    bool levelSystemActive = true;
    // Experience, in whole levels of the level bar, per kill, tower build or upgrade, bridge.
    float expEnemyKill = 0.05f;
    float expTowerUpgrade = 0.2f;
    float expBridgeUnlock = 0.4f;

    static void Describe(engine::TypeBuilder<RemoteConfigManager>& t);

    // Reads the remote settings once and looks up every field that has a remote name.
    void SetRemoteValues();

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace stackfort
