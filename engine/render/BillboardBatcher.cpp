/*
 * Turns particles into instance data, appended to one array that grows across systems until Clear;
 * the system overload passes each particle through the single one.
 */
#include "engine/render/BillboardBatcher.h"

#include "engine/particles/ParticleSystem.h"

namespace engine {

void BillboardBatcher::Add(const ParticleSystem& system) {
    for (const Particle& particle : system.Particles()) {
        Add(system.WorldPosition(particle), system.SizeOf(particle), system.ColorOf(particle));
    }
}

void BillboardBatcher::Add(Vec3 position, float size, Color color) {
    // Written as negated comparisons so that NaN is left out too.
    if (!(size > 0.0f) || !(color.a > 0.0f)) {
        return;
    }
    billboards_.push_back(
        BillboardData{{position.x, position.y, position.z, size}, {color.r, color.g, color.b, color.a}});
}

}  // namespace engine
