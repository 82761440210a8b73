#include "engine/render/BillboardBatcher.h"

#include "engine/particles/ParticleSystem.h"

namespace engine {

void BillboardBatcher::Add(const ParticleSystem& system) {
    for (const Particle& particle : system.Particles()) {
        if (!(particle.size > 0.0f) || !(particle.color.a > 0.0f)) {
            continue;
        }
        const Vec3 position = system.WorldPosition(particle);
        billboards_.push_back(
            BillboardData{{position.x, position.y, position.z, particle.size},
                          {particle.color.r, particle.color.g, particle.color.b, particle.color.a}});
    }
}

}  // namespace engine
