/*
 * Holds the current bridge back until the remotely chosen rule releases it, and keeps the progress
 * in the save record. Loading copies the record into the members and works out the target; after
 * that, frames or outside events go through one decision method, which moves the counter, then
 * releases the bridge or refreshes its label, and writes the members back. A countdown runs down
 * in seconds from the target, while the other rules count up from 0 to it. The members are a
 * working copy of the record, so a load must come before a save, or defaults would overwrite the
 * stored progress.
 */
#include "game/islands/TestingManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/islands/Bridge.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/RemoteConfigManager.h"

namespace stackfort {

TestingManager* TestingManager::instance = nullptr;

namespace {
constexpr float kSecondsPerMinute = 60.0f;
// The countdown has run out once it is this far below zero.
constexpr float kCountdownEnd = -0.1f;

bool SameName(const std::string& a, const char* b) {
    const std::string_view other(b);
    // The sizes are compared first because std::equal is given no end for the second range. The
    // casts in the lambda matter too: std::tolower is undefined for a negative char.
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void TestingManager::Describe(engine::TypeBuilder<TestingManager>& t) {
    t.ReadOnly<float>("bridgeCounter", [](const TestingManager& m) { return m.bridgeCounter_; });
    t.ReadOnly<float>("bridgeTarget", [](const TestingManager& m) { return m.bridgeTarget_; });
    t.ReadOnly<bool>("affordable", [](const TestingManager& m) { return m.affordable_; });
    t.ReadOnly<bool>("timerStarted", [](const TestingManager& m) { return m.timerStarted_; });
    t.Operation("SetStartValues", &TestingManager::SetStartValues);
    t.Operation("ABStartSetter", &TestingManager::ABStartSetter);
}

void TestingManager::OnCreate() {
    instance = this;
}

void TestingManager::OnDestroy() {
    // A later instance may already have taken the pointer, and that one must stay registered.
    if (instance == this) {
        instance = nullptr;
    }
}

void TestingManager::OnStart() {
    GetData();
    BridgeTypeStartSetter();
}

void TestingManager::OnUpdate() {
    if (isTimeBased_) {
        BridgeOpenerDecisionMaker(kTimeBased);
    }
}

const RemoteConfigManager* TestingManager::Remote() const {
    // Falls back to the singleton so that the rule can be queried before GetData has filled
    // `remote`.
    return remote != nullptr ? remote : RemoteConfigManager::instance;
}

bool TestingManager::SwitchOn() const {
    const RemoteConfigManager* settings = Remote();
    // Without settings the switch counts as off, so nothing is counted.
    return settings != nullptr && settings->islandUnlockDependencyActive;
}

bool TestingManager::RuleIs(const char* rule) const {
    const RemoteConfigManager* settings = Remote();
    return settings != nullptr && SameName(settings->islandUnlockType, rule);
}

// In the rule's own unit: events, or minutes that callers turn into seconds. With base 2 and
// growth 2, one open bridge gives 2 and three give 2 + 2 * (3 - 1) = 6.
float TestingManager::Target() const {
    const SharedList<bool>& unlocked = DataController::gameData.bridgeUnlocked;
    const auto opened =
        unlocked ? static_cast<float>(std::count(unlocked->begin(), unlocked->end(), true)) : 0.0f;
    const RemoteConfigManager* settings = Remote();
    const float base = settings != nullptr ? settings->bridgeUnlockValue : 2.0f;
    const float growth = settings != nullptr ? settings->bridgeUnlockMul : 2.0f;
    return base + growth * (opened - 1.0f);
}

Bridge* TestingManager::CurrentBridge() const {
    return EnvironmentController::instance != nullptr ? EnvironmentController::instance->CurrentBridge()
                                                      : nullptr;
}

void TestingManager::GetData() {
    remote = RemoteConfigManager::instance;
    const SaveGameData& record = DataController::gameData;
    bridgeCounter_ = record.mainCounter;
    bridgeTarget_ = Target();
    affordable_ = record.bridgeAffordable;
    timerStarted_ = record.timerStarted;
    if (RuleIs(kTimeBased)) {
        isTimeBased_ = true;
        bridgeTarget_ = Target() * kSecondsPerMinute;
        // Only a countdown that was not yet set up starts in full, for example at 2 * 60 = 120
        // seconds. Saving the flag at once makes the next launch resume the stored seconds
        // instead.
        if (!timerStarted_) {
            bridgeCounter_ = bridgeTarget_;
            timerStarted_ = true;
            SetData();
        }
    } else if (!affordable_ && (bridgeCounter_ < 0.0f || bridgeCounter_ > bridgeTarget_)) {
        // A counting rule releases the bridge when it reaches the target, so a larger count was
        // left by another rule (the seconds of a countdown, when the remote rule changed between
        // launches) and would release the bridge at the first event.
        engine::Log::Info("unlock rule: the stored count " + std::to_string(bridgeCounter_) +
                          " is not a count of this rule; counting starts again at 0");
        bridgeCounter_ = 0.0f;
    }
}

void TestingManager::SetData() {
    SaveGameData& record = DataController::gameData;
    record.mainCounter = bridgeCounter_;
    record.bridgeAffordable = affordable_;
    record.timerStarted = timerStarted_;
    DataController::Save();
}

void TestingManager::BridgeTypeStartSetter() {
    if (!SwitchOn() || !affordable_) {
        return;
    }
    if (Bridge* bridge = CurrentBridge()) {
        bridge->MakeMeAffordable();
    }
}

void TestingManager::SetStartValues() {
    GetData();
    BridgeTypeStartSetter();
}

void TestingManager::ABStartSetter() {
    BridgeTypeStartSetter();
}

void TestingManager::BridgeOpenerDecisionMaker(const std::string& source) {
    // Once the bridge is released, further events are dropped until NewIslandUnlocked clears
    // `affordable_`.
    if (!SwitchOn() || !RuleIs(source.c_str()) || affordable_) {
        return;
    }
    if (SameName(source, kTimeBased)) {
        bridgeCounter_ -= Object().GetWorld()->GetClock().DeltaTime();
    } else {
        bridgeCounter_ += 1.0f;
    }
    Bridge* bridge = CurrentBridge();
    // One test serves both directions: the countdown ends through the first half, a count through
    // the second. With a target of 2, the first kill only shows "1/2" and the second releases the
    // bridge.
    if (bridgeCounter_ <= kCountdownEnd || bridgeCounter_ >= bridgeTarget_) {
        // Set before the reset, because under the timed rule the reset saves the record itself and
        // must store the release with it.
        affordable_ = true;
        ResetBridgeCounter();
        if (bridge != nullptr) {
            bridge->MakeMeAffordable();
        }
    } else if (bridge != nullptr) {
        bridge->ChangeText(BridgeText());
    }
    SetData();
}

void TestingManager::ResetBridgeCounter() {
    bridgeTarget_ = Target();
    if (RuleIs(kTimeBased)) {
        isTimeBased_ = true;
        // Marks the next countdown as not set up, so a load after the release starts it in full.
        timerStarted_ = false;
        bridgeCounter_ = bridgeTarget_ = bridgeTarget_ * kSecondsPerMinute;
        SetData();
    } else {
        bridgeCounter_ = 0.0f;
    }
}

// Target() counts the bridges the record holds open, so the paid bridge has to be marked there
// before this call for the target to grow.
void TestingManager::NewIslandUnlocked() {
    Bridge* bridge = CurrentBridge();
    if (!SwitchOn() || bridge == nullptr) {
        return;
    }
    affordable_ = false;
    timerStarted_ = true;
    bridgeTarget_ = Target();
    if (RuleIs(kTimeBased)) {
        // Counting rules need no reset here, as the release already put their counter at 0.
        bridgeCounter_ = bridgeTarget_ = bridgeTarget_ * kSecondsPerMinute;
    }
    bridge->ChangeText(BridgeText());
    SetData();
}

std::string TestingManager::BridgeText() {
    // A label may ask for its text before OnStart has run; loading here keeps it from showing the
    // default zeros.
    if (remote == nullptr) {
        GetData();
        BridgeTypeStartSetter();
    }
    if (isTimeBased_) {
        // Both casts cut off the fraction: 119.5 seconds give 1 and 59. Between 0 and the end mark
        // just below it, both parts are 0, so no minus sign appears.
        const auto minutes = static_cast<int>(bridgeCounter_ / kSecondsPerMinute);
        const auto seconds = static_cast<int>(std::fmod(bridgeCounter_, kSecondsPerMinute));
        return std::to_string(minutes) + ":" + std::to_string(seconds);
    }
    return std::to_string(static_cast<int>(bridgeCounter_)) + "/" +
           std::to_string(static_cast<int>(bridgeTarget_));
}

std::string TestingManager::Mode() const {
    if (RuleIs(kTowerBased)) {
        return "Upgrade Towers";
    }
    if (RuleIs(kKillBased)) {
        return "Kill Enemy";
    }
    // Also the answer for an unknown rule name or when there are no settings.
    return "Cooldown";
}

}  // namespace stackfort
