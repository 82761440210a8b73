/*
 * Moves bills on and off the column on the character's back and keeps the HUD count in step with
 * it. Stack attaches a bill and then starts its flight, while Destack and BulkPay both pull from
 * the top through TakeTop, the first flying the bill to a pay point and the second returning it to
 * the pool at once. The count is read from the children of moneyHolder, so reparenting a bill is
 * what changes the player's money; the flight that follows is for show. Starting a new flight
 * relies on the bill's earlier tweens having been stopped.
 */
#include "game/economy/MoneyTransfer.h"

#include <string>
#include <vector>

#include "engine/audio/HapticPattern.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/CharacterControl.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/core/InteractionPitch.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeLevel.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/TowerSlot.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/ui/UpperPanel.h"
#include "game/util/Interpolation.h"

namespace stackfort {

MoneyTransfer* MoneyTransfer::instance = nullptr;

namespace {
bool MoneyIsFlowing() {
    return InteractionPitch::current != nullptr && InteractionPitch::current->PitchTimer() > 0.0f;
}
}  // namespace

void MoneyTransfer::Describe(engine::TypeBuilder<MoneyTransfer>& t) {
    t.Field("moneyHolder", &MoneyTransfer::moneyHolder);
    t.ReadOnly<int>("maxStack", [](const MoneyTransfer& m) { return m.maxStack_; });
    t.ReadOnly<int>("carried", [](const MoneyTransfer& m) { return m.CurrentMoney(); });
    t.Operation("DefineStack", &MoneyTransfer::DefineStack);
    t.Operation("BulkPay", &MoneyTransfer::BulkPay);
}

// Also published as CarriedBills::current, through which Bridge takes payments without knowing
// this class. A missing moneyHolder is logged but not fatal: CurrentMoney then reports 0, CanStack
// is false, and Stack and TakeTop return early.
void MoneyTransfer::OnCreate() {
    instance = this;
    CarriedBills::current = this;
    if (moneyHolder == nullptr) {
        engine::Log::Error("MoneyTransfer on '" + Object().Path() +
                           "': no moneyHolder is set; the character carries no money");
    }
}

void MoneyTransfer::OnStart() {
    freeMoneyHolder_ = &Object().GetWorld()->CreateObject(kFreeHolderName);
    maxStack_ = kBaseStack;
    DefineStack();
}

void MoneyTransfer::OnDestroy() {
    // Each pointer is cleared only while it still points here, so a newer instance that took over
    // in its own OnCreate keeps its registration.
    if (instance == this) {
        instance = nullptr;
    }
    if (CarriedBills::current == this) {
        CarriedBills::current = nullptr;
    }
}

void MoneyTransfer::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Space)) {
        FillFromPool();
    }
}

bool MoneyTransfer::CanStack() const {
    return moneyHolder != nullptr && CurrentMoney() < maxStack_;
}

bool MoneyTransfer::CanDestack() const {
    return CurrentMoney() > 0;
}

int MoneyTransfer::CurrentMoney() const {
    return moneyHolder != nullptr ? static_cast<int>(moneyHolder->ChildCount()) : 0;
}

int MoneyTransfer::StackLevel() const {
    return UpgradeLevel::Read(UpgradeLevel::kStack, "MoneyTransfer", "stack");
}

// Level 0 gives 35 bills and level 2 gives 35 + 20 * 2 = 75. The result is a stored copy, so this
// has to run again after the upgrade level changes.
void MoneyTransfer::DefineStack() {
    maxStack_ = kBaseStack + kStackIncrease * StackLevel();
    RefreshHud();
}

void MoneyTransfer::RefreshHud() const {
    if (UpperPanel::instance != nullptr) {
        UpperPanel::instance->UpdateCoin(CurrentMoney(), maxStack_);
    }
}

// Fly registers its tween on the bill's transform, so that is the key to kill by. Without this, an
// earlier flight would go on moving the bill under its new parent, and a payment's landing step
// would send it to the pool while it is being carried.
void MoneyTransfer::StopFlight(engine::SceneObject& money) const {
    engine::TweenManager::For(*Object().GetWorld()).KillAll(&money.GetTransform());
}

void MoneyTransfer::Stack(engine::SceneObject& money) {
    if (moneyHolder == nullptr) {
        return;
    }
    StopFlight(money);
    engine::Transform& bill = money.GetTransform();
    bill.SetParent(moneyHolder, true);
    bill.SetLocalRotation(engine::IdentityQuat());
    // Read after SetParent, so the new bill is included: the first flies to height 1 * 0.065 and
    // the tenth to 0.65. Bills stacked in quick succession get separate places even while earlier
    // ones still fly.
    const int carried = CurrentMoney();
    PlayerMoneyTransfer(money, engine::Vec3(0.0f, static_cast<float>(carried) * kMoneyHeight, 0.0f));
    RefreshHud();
    AudioManager::Play(AudioClipName::Collect);
    if (MoneyIsFlowing()) {
        AudioManager::PitchIncrease(true);
    }
    HapticsManager::Haptic(engine::HapticPattern::LightImpact);
    GuideToFirstTowerWhenReady(carried);
}

engine::SceneObject* MoneyTransfer::TakeTop() {
    if (moneyHolder == nullptr || moneyHolder->ChildCount() == 0) {
        return nullptr;
    }
    engine::SceneObject& money = moneyHolder->GetChild(moneyHolder->ChildCount() - 1)->Object();
    StopFlight(money);
    // Leaving moneyHolder is what lowers CurrentMoney. If the free holder no longer exists, the
    // bill is left without a parent.
    engine::SceneObject* holder = freeMoneyHolder_.Get();
    money.GetTransform().SetParent(holder != nullptr ? &holder->GetTransform() : nullptr, true);
    return &money;
}

void MoneyTransfer::Destack(engine::Vec3 worldTarget) {
    engine::SceneObject* money = TakeTop();
    if (money == nullptr) {
        return;
    }
    PaymentMoneyTransfer(*money, worldTarget);
    RefreshHud();
    AudioManager::Play(AudioClipName::Drop);
    if (MoneyIsFlowing()) {
        AudioManager::PitchIncrease(false);
    }
    HapticsManager::Haptic(engine::HapticPattern::SoftImpact);
}

// A payment of 50 with 30 carried takes 30 bills and stops at the 31st try; zero or a negative
// payment takes none. The shortfall is not reported to the caller.
void MoneyTransfer::BulkPay(int payment) {
    for (int i = 0; i < payment; ++i) {
        engine::SceneObject* money = TakeTop();
        if (money == nullptr) {
            break;
        }
        // Back to the pool rather than left aside, so that paying for upgrades grows nothing.
        if (LevelManager::instance != nullptr) {
            LevelManager::instance->AddMoneyToPool(*money);
        } else {
            money->SetActive(false);
        }
    }
    RefreshHud();
}

template <class Advance, class Land>
void MoneyTransfer::Fly(engine::SceneObject& money, Advance advance, Land land) {
    // The remaining way shrinks by a factor of 0.9 per frame: at 60 frames per second the half
    // second holds about 30 steps and leaves roughly 4 percent, at 30 frames per second about 21
    // percent. That rest is why `land` has to finish the move. The callbacks keep a reference to
    // the transform, so it must exist for as long as the tween can call them.
    engine::Transform& bill = money.GetTransform();
    engine::TweenManager::For(*Object().GetWorld())
        .Scale(bill, bill.LocalScale().x, kTransferTime)
        .OnUpdate([&bill, advance] { advance(bill); })
        .OnComplete([&bill, land] { land(bill); });
}

void MoneyTransfer::PlayerMoneyTransfer(engine::SceneObject& money, engine::Vec3 localTarget) {
    Fly(
        money,
        [localTarget](engine::Transform& bill) {
            const engine::Vec3 at = bill.LocalPosition();
            bill.SetLocalPosition(at + (localTarget - at) * kFlightStep);
        },
        [localTarget](engine::Transform& bill) { bill.SetLocalPosition(localTarget); });
}

// Works in world space, as the pay point is given there. Landing sets no final position, because
// the bill leaves play at that moment.
void MoneyTransfer::PaymentMoneyTransfer(engine::SceneObject& money, engine::Vec3 worldTarget) {
    Fly(
        money,
        [worldTarget](engine::Transform& bill) {
            bill.SetPosition(Interpolation::Slerp(bill.Position(), worldTarget, kFlightStep));
        },
        [](engine::Transform& bill) {
            if (LevelManager::instance != nullptr) {
                LevelManager::instance->AddMoneyToPool(bill.Object());
            } else {
                bill.Object().SetActive(false);
            }
        });
}

// The position is local but the rotation is in world space, so the caller has to parent the bill
// to the pile's anchor first. Earlier tweens are not stopped here.
void MoneyTransfer::BaseMoneyTransfer(engine::SceneObject& money, engine::Vec3 localTarget,
                                      engine::Quat worldRotation) {
    Fly(
        money,
        [localTarget, worldRotation](engine::Transform& bill) {
            bill.SetLocalPosition(Interpolation::Slerp(bill.LocalPosition(), localTarget, kFlightStep));
            bill.SetRotation(Interpolation::Nlerp(bill.Rotation(), worldRotation, kFlightStep));
        },
        // The rotation stays where the last step turned it.
        [localTarget](engine::Transform& bill) { bill.SetLocalPosition(localTarget); });
}

void MoneyTransfer::GuideToFirstTowerWhenReady(int carried) const {
    const auto& costs = DataController::gameData.turretCosts0;
    if (GameManager::TutorialCounter() != 0 || !costs || costs->empty() || carried < costs->front()) {
        return;
    }
    // Raised before anything is shown, so the next bill finds a counter other than 0 and the guide
    // does not start again. At a first price of 10, the tenth carried bill gets here.
    GameManager::SetTutorialCounter(GameManager::TutorialCounter() + 1);
    engine::SceneObject* label = FirstTowerLabel();
    if (label != nullptr && CharacterControl::instance != nullptr) {
        CharacterControl::instance->Tutorial(*label);
    }
    if (UpperPanel::instance != nullptr) {
        UpperPanel::instance->TutTexter(true, "Build Tower", 2.5f);
    }
}

engine::SceneObject* MoneyTransfer::FirstTowerLabel() {
    const EnvironmentController* islands = EnvironmentController::instance;
    if (islands == nullptr || islands->_areas.empty() || islands->_areas.front() == nullptr) {
        return nullptr;
    }
    const std::vector<TowerSlot*>& slots = islands->_areas.front()->turrets;
    if (slots.empty() || slots.front() == nullptr) {
        return nullptr;
    }
    const engine::SceneObject& slot = slots.front()->SlotObject();
    return slot.ChildCount() > 0 ? &slot.Child(0) : nullptr;
}

void MoneyTransfer::FillFromPool() {
    if (LevelManager::instance == nullptr) {
        return;
    }
    // Stack does not check the capacity itself, so CanStack is asked before each bill. With 30 of
    // 35 carried, five bills are added and the sixth attempt ends the loop.
    for (int attempt = 0; attempt < kFillAttempts; ++attempt) {
        if (!CanStack()) {
            break;
        }
        engine::SceneObject* money = LevelManager::instance->GetMoney();
        money->SetActive(true);
        Stack(*money);
    }
}

}  // namespace stackfort
