/*
 * Switches the blade's collider on SwordSetter events and turns a touch on an enemy into damage, a
 * sound and a haptic pulse. It subscribes only while enabled, so hidden sword models do not react
 * to the event.
 */
#include "game/player/Sword.h"

#include "engine/audio/HapticPattern.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/services/Log.h"
#include "game/core/EventManager.h"
#include "game/defence/Enemy.h"
#include "game/presentation/AudioClipName.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/HapticsManager.h"

namespace stackfort {

void Sword::OnCreate() {
    blade_ = GetComponent<engine::Collider>();
    if (!blade_) {
        engine::Log::Warning("Sword on '" + Object().Path() + "': no collider for the blade; it cannot hit");
    }
}

void Sword::OnEnable() {
    EventManager::SwordSetter.Add(this, [this](bool status) { CollStat(status); });
}

void Sword::OnDisable() {
    // The callback captures this object, so it must not outlive the subscription.
    EventManager::SwordSetter.Remove(this);
}

void Sword::CollStat(bool status) {
    if (engine::Collider* blade = blade_.Get()) {
        blade->SetEnabled(status);
    }
}

void Sword::OnTriggerEnter(engine::Collider& other) {
    // The touched collider may sit below the object that carries Enemy, so the search goes up
    // through the parents.
    Enemy* enemy = other.GetComponentInParent<Enemy>();
    if (enemy == nullptr) {
        return;
    }
    enemy->Damage(true);
    AudioManager::Play(AudioClipName::Hit);
    HapticsManager::Haptic(engine::HapticPattern::HeavyImpact);
}

}  // namespace stackfort
