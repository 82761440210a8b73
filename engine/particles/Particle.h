#pragma once
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// One live particle. Position and velocity are in the system's simulation space. Its size and
// colour at its age come from its system (ParticleSystem::SizeOf, ColorOf), worked out when drawn.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
};

}  // namespace engine
