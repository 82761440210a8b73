/*
 * Turns trigger contacts on the fight volume into turns of the parent object and attack
 * animations, and keeps the sword's level, model and reach in step. OnStart and ReloadSword load
 * the level through TakeSavedLevel, while SetSword raises and saves it. Entering starts a swing at
 * once unless the present target is kept, staying keeps turning and swings when the timer fills,
 * and leaving clears the target. No damage is dealt here: Attack only sets an animation state, and
 * the hit comes from Sword.
 */
#include "game/player/PlayerFight.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/Log.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/core/UpgradeLevel.h"
#include "game/defence/Enemy.h"
#include "game/player/PlayerAnimStates.h"
#include "game/player/PlayerAnimationController.h"
#include "game/util/Interpolation.h"

namespace stackfort {

namespace {
// The sword's entry in the saved upgrade levels; GetData and SaveData must use the same index.
constexpr std::size_t kSwordUpgrade = 0;
}  // namespace

PlayerFight* PlayerFight::instance = nullptr;

void PlayerFight::Describe(engine::TypeBuilder<PlayerFight>& t) {
    t.Field("weaponHolder", &PlayerFight::weaponHolder);
    t.ReadOnly<int>("level", [](const PlayerFight& f) { return f.level_; });
    t.ReadOnly<bool>("isMax", [](const PlayerFight& f) { return f.isMax_; });
    t.ReadOnly<float>("attackTimer", [](const PlayerFight& f) { return f.attackTimer_; });
    t.Operation("SetSword", &PlayerFight::SetSword);
}

void PlayerFight::OnCreate() {
    instance = this;
    fightVolume_ = GetComponent<engine::SphereCollider>();
    if (!fightVolume_) {
        engine::Log::Warning("PlayerFight on '" + Object().Path() +
                             "': no SphereCollider for the fight volume; its reach cannot follow the sword");
    }
}

void PlayerFight::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerFight::OnStart() {
    if (ModelCount() == 0) {
        engine::Log::Warning("PlayerFight on '" + Object().Path() +
                             "': the weapon holder has no sword models");
    }
    TakeSavedLevel();
    // Raised after the saved model is shown, because a Sword listens only between its OnEnable and
    // OnDisable.
    EventManager::SwordSetter.Raise(false);
}

void PlayerFight::TakeSavedLevel() {
    GetData();
    ShowModel(level_, true);
    ApplyRadius();
    // With three models, level 2 gives 2 + 1 >= 3 and is the top. No models also counts as the
    // top, so SetSword then does nothing.
    isMax_ = ModelCount() == 0 || static_cast<std::size_t>(level_) + 1 >= ModelCount();
}

void PlayerFight::ReloadSword() {
    // Hide the old model before GetData overwrites level_; afterwards its index is lost and two
    // swords could show.
    ShowModel(level_, false);
    TakeSavedLevel();
}

void PlayerFight::GetData() {
    level_ = UpgradeLevel::Read(kSwordUpgrade, "PlayerFight", "sword");
    const std::size_t models = ModelCount();
    if (models > 0 && static_cast<std::size_t>(level_) >= models) {
        // With three models a saved level 5 becomes 2. Only the copy in memory is capped here; the
        // record is not written.
        const int top = static_cast<int>(models) - 1;
        engine::Log::Warning("PlayerFight: sword level " + std::to_string(level_) +
                             " in the save record has no model; showing the top level " +
                             std::to_string(top));
        level_ = top;
    }
}

void PlayerFight::SaveData() {
    auto& levels = DataController::gameData.playerUpgradeLevels;
    if (!levels) {
        levels = MakeList<std::int32_t>();
    }
    if (levels->size() <= kSwordUpgrade) {
        // Growing the list fills new entries with zero and leaves the existing ones alone.
        levels->resize(kSwordUpgrade + 1, 0);
    }
    (*levels)[kSwordUpgrade] = level_;
    DataController::Save();
}

void PlayerFight::SetSword() {
    if (isMax_) {
        return;
    }
    // The hide and the show must stand on either side of the increment, since both use level_ as
    // the model index.
    ShowModel(level_, false);
    ++level_;
    ShowModel(level_, true);
    ApplyRadius();
    if (static_cast<std::size_t>(level_) + 1 >= ModelCount()) {
        isMax_ = true;
    }
    SaveData();
}

void PlayerFight::Attack() {
    if (PlayerAnimationController::instance != nullptr) {
        PlayerAnimationController::instance->SetAnimState(PlayerAnimStates::Attack);
    }
}

void PlayerFight::PlayerLookat(const engine::Transform& other, bool isInstant) {
    engine::Transform& character = Character();
    engine::Vec3 way = other.Position() - character.Position();
    // Ignoring the height difference keeps the character upright. If nothing is left of the
    // direction, there is no heading to turn to, hence the return below.
    way.y = 0.0f;
    if (way.x == 0.0f && way.z == 0.0f) {
        return;
    }
    // kInstantTurn is 2, so the cap makes it a full turn of 1. The smooth share of 0.1 applies per
    // call, not per second.
    const float share = std::min(isInstant ? kInstantTurn : kSmoothTurn, 1.0f);
    character.SetRotation(
        Interpolation::Nlerp(character.Rotation(), engine::LookRotation(way, engine::kUp), share));
}

float PlayerFight::Radius() const {
    const engine::SphereCollider* volume = fightVolume_.Get();
    return volume != nullptr ? volume->Radius() : 0.0f;
}

void PlayerFight::OnTriggerEnter(engine::Collider& other) {
    if (KeepsTarget()) {
        return;
    }
    // The swing below happens at once, so the next one waits a full attackRate_ from here.
    attackTimer_ = 0.0f;
    target_ = &other.Object();
    PlayerLookat(other.GetTransform(), true);
    Attack();
}

void PlayerFight::OnTriggerStay(engine::Collider& other) {
    if (!target_) {
        target_ = &other.Object();
    }
    PlayerLookat(target_.Get()->GetTransform(), false);
    // With two enemies inside and a step of 0.02 s the timer gains 0.04 per step and reaches 1
    // after about 0.5 s.
    attackTimer_ += Object().GetWorld()->GetClock().DeltaTime();
    if (attackTimer_ >= attackRate_) {
        attackTimer_ = 0.0f;
        Attack();
    }
}

void PlayerFight::OnTriggerExit(engine::Collider& /*other*/) {
    // Cleared whichever collider left; the next OnTriggerStay takes one that is still inside.
    target_ = {};
}

bool PlayerFight::KeepsTarget() const {
    const engine::SceneObject* target = target_.Get();
    if (target == nullptr) {
        return false;
    }
    const Enemy* enemy = target->GetComponentInParent<Enemy>(true);
    // A target without an Enemy is judged by distance alone.
    if (enemy != nullptr && enemy->isDead) {
        return false;
    }
    return glm::distance(target->GetTransform().Position(), GetTransform().Position()) <= kKeepTargetDistance;
}

engine::Transform& PlayerFight::Character() const {
    engine::Transform* parent = GetTransform().Parent();
    return parent != nullptr ? *parent : GetTransform();
}

std::size_t PlayerFight::ModelCount() const {
    return weaponHolder != nullptr ? weaponHolder->Object().ChildCount() : 0;
}

void PlayerFight::ShowModel(int level, bool shown) {
    if (level < 0 || static_cast<std::size_t>(level) >= ModelCount()) {
        return;
    }
    weaponHolder->Object().Child(static_cast<std::size_t>(level)).SetActive(shown);
}

void PlayerFight::ApplyRadius() {
    if (engine::SphereCollider* volume = fightVolume_.Get()) {
        volume->SetRadius(RadiusFor(level_));
    }
}

}  // namespace stackfort
