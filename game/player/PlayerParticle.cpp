/*
 * Collects the particle systems of the child objects in OnStart and plays one on request by its
 * child index. A request before OnStart finds an empty list and only logs a warning.
 */
#include "game/player/PlayerParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/Log.h"

namespace stackfort {

PlayerParticle* PlayerParticle::instance = nullptr;

void PlayerParticle::Describe(engine::TypeBuilder<PlayerParticle>& t) {
    t.Operation("PlayParticle", &PlayerParticle::PlayParticle);
}

void PlayerParticle::OnCreate() {
    instance = this;
}

void PlayerParticle::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PlayerParticle::OnStart() {
    particles_.clear();
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        // A child without a particle system still gets an entry, an empty one, so that later
        // indices keep matching their children.
        particles_.emplace_back(Object().Child(i).GetComponent<engine::ParticleSystem>());
    }
}

void PlayerParticle::PlayParticle(int particleIndex) {
    engine::ParticleSystem* effect = nullptr;
    if (particleIndex >= 0 && static_cast<std::size_t>(particleIndex) < particles_.size()) {
        // The weak reference also reads as null once the effect is destroyed, which ends in the
        // same warning.
        effect = particles_[static_cast<std::size_t>(particleIndex)].Get();
    }
    if (effect == nullptr) {
        engine::Log::Warning("Out of boundaries or No particle Detected!");
        return;
    }
    effect->Play();
}

}  // namespace stackfort
