/*
 * Sells the way to an island one bill at a time and opens it when the price is paid.
 * SetStartValues picks the starting state from the save record: open, waiting for the unlock rule,
 * or for sale. From then on each HandleTriggerStay call can take one bill, passing through
 * StartPayment to FinishPayment, which lowers the price, saves it through the island and opens the
 * bridge at zero. Both the restored and the newly paid bridge go through Unlock, but the reward,
 * event and sound belong to the paid one.
 */
#include "game/islands/Bridge.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/islands/AreaController.h"
#include "game/islands/BridgeMeshes.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/CarriedBills.h"
#include "game/islands/IslandUpgradeOffer.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/UpperPanel.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
// Used when no RemoteConfigManager exists to supply the value.
constexpr float kDefaultBridgeExperience = 0.4f;
}  // namespace

void Bridge::Describe(engine::TypeBuilder<Bridge>& t) {
    t.Field("isUnlocked", &Bridge::isUnlocked);
    t.Field("cost", &Bridge::cost);
    t.Field("affordable", &Bridge::affordable);
    t.Field("bridgeMeshes", &Bridge::bridgeMeshes);
    t.Operation("HandleTriggerStay", &Bridge::HandleTriggerStay);
}

void Bridge::OnCreate() {
    label_ = ChildLookup::At(Object(), {0}, "the bridge's label");
    if (label_ != nullptr) {
        canvas_ = ChildLookup::ComponentAt<CanvasControl>(Object(), {0}, "the bridge's label");
    }
    if (engine::Transform* barrier = GetTransform().Find(kBarrierName)) {
        barrier_ = &barrier->Object();
    } else {
        engine::Log::Warning("Bridge on '" + Object().Path() + "': no child named \"" + kBarrierName +
                             "\"; nothing keeps the character off the bridge while it is closed");
    }
}

void Bridge::SetStartValues() {
    const SharedList<bool>& unlocked = DataController::gameData.bridgeUnlocked;
    const int i = AreaIndex();
    for (BridgeMeshes* segment : bridgeMeshes) {
        if (segment != nullptr) {
            segment->SetAreaIndex(i);
        }
    }
    // Without an island the index is -1, which fails the range test, so the bridge is treated as
    // closed.
    if (unlocked && i >= 0 && static_cast<std::size_t>(i) < unlocked->size() &&
        (*unlocked)[static_cast<std::size_t>(i)]) {
        Unlock();
        for (BridgeMeshes* segment : bridgeMeshes) {
            if (segment != nullptr) {
                segment->UnlockAtStart();
            }
        }
        return;
    }
    if (RuleActive() && !affordable) {
        if (TestingManager* rule = TestingManager::instance) {
            ChangeText(rule->BridgeText());
            // Asked after the progress text, which may have loaded the rule's release.
            if (!affordable) {
                // This string ends with the block, so InfoTextStatus may use the pointer only
                // during the call.
                const std::string mode = rule->Mode();
                if (canvas_ != nullptr) {
                    canvas_->InfoTextStatus(true, &mode);
                }
                return;
            }
        } else {
            engine::Log::Warning(
                "Bridge on '" + Object().Path() +
                "': the unlock rule is on, but the scene has no TestingManager to release it");
        }
    }
    ChangeText(Cost());
    ChangeTestTextToUnlock();
}

bool Bridge::RuleActive() {
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    return remote != nullptr && remote->islandUnlockDependencyActive;
}

int Bridge::AreaIndex() const {
    return _area != nullptr ? _area->index : -1;
}

void Bridge::HandleTriggerStay() {
    // With the rule off, payment is open at once; with it on, bills are refused until
    // MakeMeAffordable has run.
    if (!RuleActive() || affordable) {
        StartPayment();
    }
}

void Bridge::StartPayment() {
    CarriedBills* stack = CarriedBills::current;
    if (stack == nullptr || !stack->CanDestack() || isUnlocked) {
        return;
    }
    // The price is lowered before the bill leaves the stack. The CanDestack test above makes sure
    // there is a bill to match it, and the isUnlocked test stops further bills once the bridge is
    // open.
    FinishPayment();
    // The bill flies to the label even when it was the last and the label is now hidden.
    const engine::SceneObject& target = label_ != nullptr ? *label_ : Object();
    stack->Destack(target.GetTransform().Position());
}

void Bridge::FinishPayment() {
    cost -= 1;
    // A cost of 3 becomes 2 and the label shows "2$"; a cost of 1 becomes 0 and the bridge opens.
    // Comparing with <= also opens a closed bridge whose saved cost is already 0 when the next
    // bill arrives.
    if (cost <= 0) {
        Unlock();
        for (BridgeMeshes* segment : bridgeMeshes) {
            if (segment != nullptr) {
                segment->UnlockInTime();
            }
        }
        if (UpperPanel::instance != nullptr) {
            const RemoteConfigManager* remote = RemoteConfigManager::instance;
            UpperPanel::instance->AddExperience(remote != nullptr ? remote->expBridgeUnlock
                                                                  : kDefaultBridgeExperience);
        }
        if (IslandUpgradeOffer::live != nullptr) {
            IslandUpgradeOffer::live->SetValues();
        }
        if (OrvaneEvents::instance != nullptr) {
            OrvaneEvents::instance->CustomEvent("bridge_unlocked", AreaIndex());
        }
        AudioManager::Play(AudioClipName::Bonus);
        HapticsManager::Haptic(engine::HapticPattern::Success);
    } else {
        ChangeText(Cost());
    }
    // On the last bill, Unlock has already saved the open flag while the record still held the old
    // cost. That order does no harm on loading, because SetStartValues looks at the flag before
    // the price.
    if (_area != nullptr) {
        _area->SaveBridgeData(cost);
    }
}

void Bridge::ChangeText(const std::string& text) {
    if (canvas_ != nullptr) {
        canvas_->ChangeText(text);
    }
}

void Bridge::ChangeTestTextToUnlock() {
    static const std::string kUnlock = "Unlock";
    if (canvas_ != nullptr) {
        canvas_->InfoTextStatus(true, &kUnlock);
    }
}

void Bridge::MakeMeAffordable() {
    affordable = true;
    ChangeText(Cost());
    ChangeTestTextToUnlock();
}

void Bridge::Unlock() {
    if (label_ != nullptr) {
        label_->SetActive(false);
    }
    if (barrier_ != nullptr) {
        barrier_->SetActive(false);
    }
    // Set before the island is told, so the bridge already refuses payment while UnlockBridge
    // saves and notifies the unlock rule.
    isUnlocked = true;
    if (_area != nullptr) {
        _area->UnlockBridge();
    }
}

std::string Bridge::Cost() const {
    return std::to_string(cost) + "$";
}

}  // namespace stackfort
