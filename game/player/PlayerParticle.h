#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"

namespace engine {
class ParticleSystem;
}

namespace stackfort {

// The character's effects by index: one per child of this object, in child order, collected
// before the first frame (a child without a particle system leaves a gap).
class PlayerParticle : public engine::ComponentOf<PlayerParticle> {
public:
    static constexpr const char* kTypeName = "PlayerParticle";
    static void Describe(engine::TypeBuilder<PlayerParticle>& t);

    static PlayerParticle* instance;

    // Plays the effect at `particleIndex`; a warning when there is none.
    void PlayParticle(int particleIndex);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<engine::WeakRef<engine::ParticleSystem>> particles_;
};

}  // namespace stackfort
