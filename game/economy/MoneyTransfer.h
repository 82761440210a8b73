#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/islands/CarriedBills.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

// The carried stack: the bills the character owns, as a column on its back. The money the
// player has is exactly the number of bills in the column (the children of moneyHolder, bottom
// to top); a bill counts from the moment it is attached, even while it still flies there.
//
// Bills come from and go back to the level's money pool; this class never makes one. Every
// flight lasts transferTime and moves the bill a tenth of its remaining way each frame, then
// snaps it onto its target; stopping a bill's tweens ends its flight without the snap.
//
// Callers check before they take (CanDestack before Destack, CurrentMoney before BulkPay, CanStack
// before Stack); a take beyond what is carried moves what is there and ignores the rest.
class MoneyTransfer : public engine::ComponentOf<MoneyTransfer>, public CarriedBills {
public:
    static constexpr const char* kTypeName = "MoneyTransfer";
    static void Describe(engine::TypeBuilder<MoneyTransfer>& t);
    static MoneyTransfer* instance;

    static constexpr int kBaseStack = 35;
    static constexpr int kStackIncrease = 20;
    // Height of one bill in the column, in local units of moneyHolder.
    static constexpr float kMoneyHeight = 0.065f;
    static constexpr float kTransferTime = 0.5f;
    // Share of the remaining way a flying bill covers each frame.
    static constexpr float kFlightStep = 0.1f;
    // Bills the development key tries to add; the capacity stops it first.
    static constexpr int kFillAttempts = 250;
    static constexpr const char* kFreeHolderName = "Free Money Holder";

    // The anchor on the character's back; its children are the carried bills.
    engine::Transform* moneyHolder = nullptr;

    bool CanStack() const;
    bool CanDestack() const override;
    int CurrentMoney() const;
    int MaxStack() const { return maxStack_; }

    // Puts the bill on top of the column and flies it there, with the collect sound.
    void Stack(engine::SceneObject& money);
    // Takes the top bill off (also one still flying onto the back) and flies it to a world
    // position, after which it goes back to the pool. Nothing happens on an empty column.
    void Destack(engine::Vec3 worldTarget) override;
    // Takes `payment` bills off the top at once, without flight or sound, and gives them back
    // to the pool; at most what is carried.
    void BulkPay(int payment);
    // Capacity from the stack upgrade level in the save record; refreshes the HUD.
    void DefineStack();

    // A bill's flight into its place in a generator's pile (a local position under the pile's
    // anchor), turning towards `worldRotation` on the way.
    void BaseMoneyTransfer(engine::SceneObject& money, engine::Vec3 localTarget, engine::Quat worldRotation);
    void PaymentMoneyTransfer(engine::SceneObject& money, engine::Vec3 worldTarget);
    void PlayerMoneyTransfer(engine::SceneObject& money, engine::Vec3 localTarget);

    // Where the bills flying to a pay point wait; made before the first frame.
    engine::SceneObject* FreeMoneyHolder() const { return freeMoneyHolder_.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    int StackLevel() const;
    // Takes the top bill off the column with its flight stopped, under the free holder; null
    // when the column is empty.
    engine::SceneObject* TakeTop();
    void StopFlight(engine::SceneObject& money) const;
    // The flight clock: a tween of the bill's scale to its own x scale, so only its timing
    // matters; `advance` runs every frame of it, `land` when it completes.
    template <class Advance, class Land>
    void Fly(engine::SceneObject& money, Advance advance, Land land);
    void RefreshHud() const;
    void GuideToFirstTowerWhenReady(int carried) const;
    // The object the guide to the first tower moves to: the first child (the label) of the first
    // slot of the first island; null without an island list, a slot or a label.
    static engine::SceneObject* FirstTowerLabel();
    void FillFromPool();

    engine::WeakRef<engine::SceneObject> freeMoneyHolder_;
    int maxStack_ = kBaseStack;
};

}  // namespace stackfort
