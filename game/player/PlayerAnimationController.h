#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/player/PlayerAnimStates.h"

namespace engine {
class AnimationPlayer;
}

namespace stackfort {

// The character's animation state, played through the animation player on the same object.
// Its object's third child (index 2) holds the slash effects, one per sword level.
class PlayerAnimationController : public engine::ComponentOf<PlayerAnimationController> {
public:
    static constexpr const char* kTypeName = "PlayerAnimationController";
    static void Describe(engine::TypeBuilder<PlayerAnimationController>& t);

    static PlayerAnimationController* instance;

    // Taken from this object before the first frame; a character switch replaces it.
    engine::WeakRef<engine::AnimationPlayer> animator;
    // The last state requested, kept also without a player so that it can be replayed.
    PlayerAnimStates currentState = PlayerAnimStates::Idle;

    // Attack restarts from its beginning every time; Idle and Run keep running when current.
    // A blade still on from a swing this cuts short is switched off first.
    void SetAnimState(PlayerAnimStates state);
    // Called by the swing animation where the blade starts and stops hitting.
    void AttackHandle();
    // Called by the swing animation: plays the current sword level's slash effect.
    void SlashParticleActivator();

    bool SwordActive() const { return swordActive_; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool swordActive_ = false;
};

}  // namespace stackfort
