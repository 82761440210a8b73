/*
 * Requests animation states by name and relays the blade's on and off switches. SetAnimState is
 * the entry for state changes, while AttackHandle and SlashParticleActivator answer calls from the
 * running swing. AttackHandle flips swordActive_ and SetAnimState checks it before starting a
 * clip, so that the two switches of a swing stay in step with the clip.
 */
#include "game/player/PlayerAnimationController.h"

#include <string>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"

namespace stackfort {

PlayerAnimationController* PlayerAnimationController::instance = nullptr;

void PlayerAnimationController::Describe(engine::TypeBuilder<PlayerAnimationController>& t) {
    t.ReadOnly<PlayerAnimStates>("currentState",
                                 [](const PlayerAnimationController& c) { return c.currentState; });
    t.ReadOnly<bool>("swordActive", [](const PlayerAnimationController& c) { return c.swordActive_; });
    t.Operation("AttackHandle", &PlayerAnimationController::AttackHandle);
    t.Operation("SlashParticleActivator", &PlayerAnimationController::SlashParticleActivator);
}

void PlayerAnimationController::OnCreate() {
    instance = this;
}

void PlayerAnimationController::OnStart() {
    animator = GetComponent<engine::AnimationPlayer>();
}

void PlayerAnimationController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerAnimationController::SetAnimState(PlayerAnimStates state) {
    // Stored before the lookups that can return early: PlayerEvolutionControl replays this value
    // once it has put a new model's player in `animator`.
    currentState = state;
    engine::AnimationPlayer* player = animator.Get();
    if (player == nullptr) {
        return;
    }
    const std::string* name = engine::EnumNames<PlayerAnimStates>::NameOf(state);
    if (name == nullptr) {
        return;
    }
    // A swing cut short or started over between its two switches would leave the blade on, and
    // every later swing would then switch it off while striking and on again afterwards.
    if (swordActive_) {
        AttackHandle();
    }
    // A swing always starts over; walking and standing carry on where they are.
    player->Play(*name, state == PlayerAnimStates::Attack);
}

void PlayerAnimationController::AttackHandle() {
    // A toggle, so the calls have to come in pairs: the first raises true, the second false.
    swordActive_ = !swordActive_;
    EventManager::SwordSetter.Raise(swordActive_);
}

void PlayerAnimationController::SlashParticleActivator() {
    const auto& levels = DataController::gameData.playerUpgradeLevels;
    if (!levels || levels->empty() || Object().ChildCount() < 3) {
        return;
    }
    // Entry 0 is the level used as the child index: with three effects, levels 0 to 2 play one,
    // and level 3 or a negative one plays nothing.
    const int level = (*levels)[0];
    const engine::SceneObject& holder = Object().Child(2);
    if (level < 0 || static_cast<std::size_t>(level) >= holder.ChildCount()) {
        return;
    }
    if (auto* slash = holder.Child(static_cast<std::size_t>(level)).GetComponent<engine::ParticleSystem>()) {
        slash->Play();
    }
}

}  // namespace stackfort
