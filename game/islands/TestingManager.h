#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace stackfort {

class Bridge;
class RemoteConfigManager;

// Decides when the bridge to the next island may be bought. While the remote switch
// `islandUnlockDependencyActive` is on, the remote rule holds the current bridge back until a
// countdown has run out ("timebased"), or a number of tower builds and upgrades ("towerbased")
// or of kills ("killbased") has been reached; the label of the current bridge shows the
// progress. With the switch off nothing is counted and every bridge can be paid at once.
//
// The target is T = V + M * (U - 1), with U the bridges already opened; the countdown lasts
// T minutes. The counter, the release and whether the countdown has been set up are kept in the
// save record (`mainCounter`, `bridgeAffordable`, `timerStarted`) and saved on every counted
// event, so that progress survives a restart; the countdown therefore saves on every frame.
class TestingManager : public engine::ComponentOf<TestingManager> {
public:
    static constexpr const char* kTypeName = "TestingManager";
    static void Describe(engine::TypeBuilder<TestingManager>& t);
    static TestingManager* instance;

    static constexpr const char* kTimeBased = "timebased";
    static constexpr const char* kTowerBased = "towerbased";
    static constexpr const char* kKillBased = "killbased";

    RemoteConfigManager* remote = nullptr;

    // One event of the rule named `source`; ignored unless it is the remote rule.
    void BridgeOpenerDecisionMaker(const std::string& source);
    // The current bridge was just paid: the count starts again for the next one.
    void NewIslandUnlocked();
    // The progress for the bridge label: "1/2", or minutes and seconds left, "1:59".
    std::string BridgeText();
    // The rule's name for the label's info line.
    std::string Mode() const;
    void ResetBridgeCounter();
    void GetData();
    void SetData();
    // Shows a release that was loaded on the current bridge.
    void BridgeTypeStartSetter();
    void SetStartValues();
    void ABStartSetter();

    float BridgeCounter() const { return bridgeCounter_; }
    float BridgeTarget() const { return bridgeTarget_; }
    bool Affordable() const { return affordable_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    const RemoteConfigManager* Remote() const;
    bool SwitchOn() const;
    bool RuleIs(const char* rule) const;
    // T, from the bridges the record holds open.
    float Target() const;
    Bridge* CurrentBridge() const;

    float bridgeCounter_ = 0.0f;
    float bridgeTarget_ = 0.0f;
    bool affordable_ = false;
    bool isTimeBased_ = false;
    bool timerStarted_ = false;
};

}  // namespace stackfort
