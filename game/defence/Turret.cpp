/*
 * Runs a tower slot that is paid for one unit at a time and gains a level whenever its price is
 * used up. SetSlot supplies the price, level, index and area, which SetStart needs to show the
 * slot. Each HandleTriggerStay then goes through StartPayment to FinishPayment, which calls
 * DefineState once the price reaches zero. DefineState swaps the skin, passes the level to the
 * RangedTowerAttack on the same object and sets the next price, until isMax_ stops further
 * payments. Price and level are reported to the area for saving.
 */
#include "game/defence/Turret.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/core/CharacterControl.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/defence/RangedTowerAttack.h"
#include "game/economy/MoneyTransfer.h"
#include "game/islands/AreaController.h"
#include "game/islands/Bridge.h"
#include "game/islands/CanvasControl.h"
#include "game/islands/EnvironmentController.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/save/SaveGameMembers.h"
#include "game/ui/UpperPanel.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
// InfoTextStatus is given the address of a line. These strings live as long as the program, so
// such a pointer does not dangle.
const std::string kBuy = "Buy";
const std::string kUpgrade = "Upgrade";
// The info line of a built slot right after set-up, as the game has always spelt it.
const std::string kBuilt = "Evulate";
const std::string kMax = "Max!";
const std::string kUnlockNewIsland = "Unlock New Island";
constexpr float kDefaultTowerExperience = 0.2f;

// Entry `slot` of a tower list of `record`, or null when the list does not reach it.
const std::int32_t* TowerEntry(const SaveGameData& record, const char* prefix, int island, int slot) {
    // The lookup hands out a record's own lists; this only reads.
    const SharedList<std::int32_t>* list =
        SaveGameMembers::AreaList(const_cast<SaveGameData&>(record), prefix, island);
    // Covers a list that was not found, a shared pointer that holds nothing, and a slot outside
    // the list. The sign is tested before the cast, which would turn -1 into a huge index.
    if (list == nullptr || !*list || slot < 0 || static_cast<std::size_t>(slot) >= (*list)->size()) {
        return nullptr;
    }
    return &(**list)[static_cast<std::size_t>(slot)];
}
}  // namespace

void Turret::Describe(engine::TypeBuilder<Turret>& t) {
    t.Field("cost", &Turret::cost);
    t.Field("level", &Turret::level);
    t.Field("myIndex", &Turret::myIndex);
    t.ReadOnly<bool>("isMax", [](const Turret& turret) { return turret.isMax_; });
    t.Operation("HandleTriggerStay", &Turret::HandleTriggerStay);
}

void Turret::OnCreate() {
    canvas_ = ChildLookup::ComponentAt<CanvasControl>(Object(), {0}, "the tower slot's label");
    if (engine::SceneObject* holder = ChildLookup::At(Object(), {1}, "the tower slot's skin holder")) {
        skinHolder = &holder->GetTransform();
    }
}

void Turret::SetSlot(int slotCost, int slotLevel, int slotIndex, AreaController* area) {
    cost = slotCost;
    level = slotLevel;
    myIndex = slotIndex;
    _myArea = area;
}

// Skins are counted from level 0, so five children make 4 the top level. Without a skin holder the
// top is 0, and SetStart then marks a level 0 slot as complete, so it takes no payment.
int Turret::TopLevel() const {
    return skinHolder != nullptr ? static_cast<int>(skinHolder->ChildCount()) - 1 : 0;
}

engine::SceneObject* Turret::Skin(int skinLevel) const {
    if (skinHolder == nullptr || skinLevel < 0 || skinLevel > TopLevel()) {
        return nullptr;
    }
    return &skinHolder->Object().Child(static_cast<std::size_t>(skinLevel));
}

void Turret::SetStart() {
    if (level < 0 || level > TopLevel()) {
        // With a top level of 4, a saved 7 becomes 4 and a saved -2 becomes 0. Only the field
        // changes here; the area is not told.
        const int clamped = level < 0 ? 0 : TopLevel();
        engine::Log::Error("tower slot '" + Object().Path() + "': the saved level " + std::to_string(level) +
                           " is outside 0 to " + std::to_string(TopLevel()) + "; it is shown as level " +
                           std::to_string(clamped));
        level = clamped;
    }
    if (engine::SceneObject* skin = Skin(level)) {
        skin->SetActive(true);
    }
    if (level == TopLevel()) {
        isMax_ = true;
        ShowMax();
    } else if (canvas_ != nullptr) {
        canvas_->ChangeText(Cost());
        canvas_->InfoTextStatus(true, level == 0 ? &kBuy : &kBuilt);
    }
    // Comes after the clamp, so that the attack looks up a model for the corrected level.
    HandLevelToAttack();
}

void Turret::HandLevelToAttack() {
    if (auto* attack = GetComponent<RangedTowerAttack>()) {
        attack->ReassignVals(level);
    }
}

void Turret::ShowMax() {
    if (canvas_ == nullptr) {
        return;
    }
    canvas_->InfoTextStatus(true, &kMax);
    if (engine::SceneObject* bar = canvas_->ProgressBar()) {
        bar->SetActive(false);
    }
}

void Turret::HandleTriggerStay() {
    StartPayment();
}

// Each call that passes the checks pays exactly one unit, so the pace is set by how often the
// trigger reports and by CanDestack.
void Turret::StartPayment() {
    MoneyTransfer* stack = MoneyTransfer::instance;
    if (stack == nullptr || !stack->CanDestack() || isMax_) {
        return;
    }
    FinishPayment();
    // The label marks where the paid piece goes; a slot without one uses its own position.
    const engine::SceneObject& label = canvas_ != nullptr ? canvas_->Object() : Object();
    stack->Destack(label.GetTransform().Position());
}

void Turret::FinishPayment() {
    cost -= 1;
    // Also true for a price that was already 0: the next payment takes it to -1 and buys the
    // level.
    if (cost <= 0) {
        DefineState();
    } else if (canvas_ != nullptr) {
        canvas_->ChangeText(Cost());
        canvas_->InfoTextStatus(true, level > 0 ? &kUpgrade : &kBuy);
    }
    // Saved after DefineState, so a completed payment stores the price of the next level. With
    // cost 1 and a next price of 40, the area receives 40, not 0.
    if (_myArea != nullptr) {
        _myArea->SaveMyCost(myIndex, cost);
    }
}

void Turret::DefineState() {
    if (isMax_) {
        return;
    }
    if (UpperPanel::instance != nullptr) {
        const RemoteConfigManager* remote = RemoteConfigManager::instance;
        UpperPanel::instance->AddExperience(remote != nullptr ? remote->expTowerUpgrade
                                                              : kDefaultTowerExperience);
    }
    HapticsManager::Haptic(engine::HapticPattern::RigidImpact);
    if (TestingManager::instance != nullptr) {
        TestingManager::instance->BridgeOpenerDecisionMaker(TestingManager::kTowerBased);
    }
    // The old skin is found through the old level, so it has to be switched off before the level
    // goes up.
    if (engine::SceneObject* skin = Skin(level)) {
        skin->SetActive(false);
    }
    level += 1;
    if (engine::SceneObject* skin = Skin(level)) {
        skin->SetActive(true);
    }
    if (_myArea != nullptr) {
        _myArea->SaveMyLevel(myIndex, level);
    }
    if (skinHolder != nullptr) {
        engine::Transform* holder = skinHolder;
        auto& tweens = engine::TweenManager::For(*Object().GetWorld());
        // A second upgrade can arrive during the first shake. The old tween is stopped and the
        // scale put back to 1, so the new shake does not start from a distorted size.
        tweens.Kill(shake_);
        holder->SetLocalScale(engine::Vec3(1.0f));
        shake_ = tweens.ShakeScale(*holder, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true)
                     .OnComplete([holder] { holder->SetLocalScale(engine::Vec3(1.0f)); });
    }
    if (OrvaneEvents::instance != nullptr) {
        OrvaneEvents::instance->CustomEvent("turret_upgraded_to", level);
    }
    AudioManager::PitchReset();
    AudioManager::Play(AudioClipName::Bonus);
    // The level has already gone up, so 1 means the tower was built just now. Only the first
    // island, at tutorial step 1, moves the tutorial on.
    if (GameManager::TutorialCounter() == 1 && level == 1 && _myArea != nullptr && _myArea->index == 0) {
        MoveTutorialToTheBridge();
    }
    // Placed before the top-level return, so that the last upgrade also reaches the attack. The
    // new skin is already active at this point.
    HandLevelToAttack();
    if (level >= TopLevel()) {
        isMax_ = true;
        if (canvas_ != nullptr) {
            canvas_->ChangeText("");
        }
        ShowMax();
        return;
    }
    // Uses the raised level: after the upgrade from 1 to 2, the increase counts twice.
    cost = NextPrice();
    if (canvas_ != nullptr) {
        canvas_->ChangeText(Cost());
        canvas_->InfoTextStatus(true, &kUpgrade);
    }
}

void Turret::MoveTutorialToTheBridge() const {
    // The step advances even when no bridge is found, so DefineState's test for step 1 does not
    // match again. The text below is also shown without a bridge.
    GameManager::SetTutorialCounter(GameManager::TutorialCounter() + 1);
    const Bridge* bridge = EnvironmentController::instance != nullptr
                               ? EnvironmentController::instance->CurrentBridge()
                               : nullptr;
    if (bridge == nullptr || bridge->Object().ChildCount() == 0) {
        engine::Log::Warning("tower slot '" + Object().Path() +
                             "': no bridge to buy next for the tutorial to show");
    } else if (CharacterControl::instance != nullptr) {
        CharacterControl::instance->Tutorial(bridge->Object().Child(0));
    }
    if (UpperPanel::instance != nullptr) {
        UpperPanel::instance->TutTexter(true, kUnlockNewIsland, kTutorialTextTime);
    }
}

// The base price comes from the default record and the increase from the current save. With base
// 20, increase 10 and level 2 the result is 20 + 2 * 10 = 40. If either entry is missing, the
// error is logged and the price is 0.
int Turret::NextPrice() const {
    const int island = _myArea != nullptr ? _myArea->index : -1;
    const SaveGameData* defaults = DataController::DefaultRecord();
    const std::int32_t* base =
        defaults != nullptr ? TowerEntry(*defaults, "turretCosts", island, myIndex) : nullptr;
    const std::int32_t* step = TowerEntry(DataController::gameData, "turretIncreases", island, myIndex);
    if (base == nullptr || step == nullptr) {
        engine::Log::Error("tower slot '" + Object().Path() + "': no " +
                           (base == nullptr ? "base price" : "price increase") + " for slot " +
                           std::to_string(myIndex) + " of island " + std::to_string(island) + " in the " +
                           (base == nullptr ? "default record" : "save record") + "; the next level is free");
        return 0;
    }
    return *base + level * *step;
}

std::string Turret::Cost() const {
    return std::to_string(cost) + "$";
}

// Works on an unbuilt slot only. The silhouette sits below the level 0 skin, which DefineState
// switches off when the tower is built.
void Turret::ActivateSilhouette(bool status) {
    if (level != 0) {
        return;
    }
    if (engine::SceneObject* silhouette =
            ChildLookup::At(Object(), {1, 0, 0}, "the empty slot's silhouette")) {
        silhouette->SetActive(status);
    }
}

}  // namespace stackfort
