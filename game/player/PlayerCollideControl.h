#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/core/InteractionPitch.h"

namespace engine {
class SceneObject;
}

namespace stackfort {

// The character's interaction dispatcher, on the object of its trigger volume (so it hears that
// trigger alone, whatever the character's other colliders touch). Dropped bills
// (tag "Money") are picked up the moment they are touched. Pay points (tag "Interactable": the
// label object, whose parent carries the InteractableArea) are served while the character stands
// in them: after a start delay, shown by the label's progress image, the pay point is called
// once per interaction tick. Empty tower slots show their silhouette meanwhile.
//
// One timer and one start delay serve every interactable trigger at once: two overlapping pay
// points share one cadence. The first tick comes once kStartDelay of physics-step time has
// gathered in progressing stays; after it, one tick on each step at which kInteractRate has
// gathered since the last. Any leave of an interactable trigger starts over.
class PlayerCollideControl : public engine::ComponentOf<PlayerCollideControl>, public InteractionPitch {
public:
    static constexpr const char* kTypeName = "PlayerCollideControl";
    static void Describe(engine::TypeBuilder<PlayerCollideControl>& t);
    static PlayerCollideControl* instance;

    static constexpr float kInteractRate = 0.05f;
    static constexpr float kStartDelay = 0.75f;

    // The sum of the step times at which ticks happened since the last leave; read by the
    // carried stack, which raises the sound's pitch only while it is above 0.
    float pitchTimer = 0.0f;

    float PitchTimer() const override { return pitchTimer; }
    float Timer() const { return timer_; }
    float StartDelay() const { return startDelay_; }
    // The interactable trigger object entered most recently, until the next leave.
    engine::SceneObject* LastEntered() const { return t_other_.Get(); }

    // False only for a bridge that the island-unlock rule has not released yet.
    bool CanProgress(const engine::SceneObject& trigger) const;
    // Shows or hides the silhouette of the tower slot that `trigger` belongs to, if it is one.
    void ActivateTurretSilhouette(engine::SceneObject* trigger, bool status);

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    float timer_ = 0.0f;
    float startDelay_ = kStartDelay;
    engine::WeakRef<engine::SceneObject> t_other_;
    engine::WeakRef<engine::SceneObject> lastInteractedTurret_;
};

}  // namespace stackfort
