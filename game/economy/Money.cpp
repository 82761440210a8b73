/*
 * Turns a touched bill into one on the carried stack, and lets a thrown bill tumble before it
 * freezes. The swap needs the level manager and does nothing without it.
 */
#include "game/economy/Money.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LevelManager.h"
#include "game/economy/MoneyTransfer.h"

namespace stackfort {

void Money::Describe(engine::TypeBuilder<Money>& t) {
    t.Operation("ReplaceMe", &Money::ReplaceMe);
    t.Operation("MakeKinematicInTime", &Money::MakeKinematicInTime);
}

void Money::ReplaceMe() {
    LevelManager* levels = LevelManager::instance;
    if (levels == nullptr) {
        return;
    }
    MoneyTransfer* stack = MoneyTransfer::instance;
    if (stack == nullptr || !stack->CanStack()) {
        levels->ChangeMoneyIndexToLast(Object());
        return;
    }
    engine::SceneObject& bill = *levels->GetMoney();
    const engine::Transform& here = GetTransform();
    bill.GetTransform().SetPositionAndRotation(here.Position(), here.Rotation());
    bill.SetActive(true);
    stack->Stack(bill);
    // This bill goes back to the pool last, after its pose has been copied.
    levels->ColliderMoneyGetBack(Object());
}

void Money::MakeKinematicInTime() {
    // Stopping the old delay keeps it from freezing the bill early: calls at 0 s and 5 s freeze it
    // at 12.5 s.
    if (settle_) {
        StopRoutine(settle_);
    }
    settle_ = StartRoutine(SettleDelay());
}

engine::Routine Money::SettleDelay() {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(false);
    }
    co_await engine::WaitSeconds{kSettleDelay};
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(true);
    }
    settle_ = {};
}

}  // namespace stackfort
