/*
 * Fills the name tables of two particle enums first, then hands the particle system and trail
 * renderer types to the type registry, so the names exist by the time either type is registered.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleShape.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"

namespace engine {

void ParticleTypes::Register() {
    EnumNames<ParticleShape>::Set(
        {{"Point", ParticleShape::Point}, {"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});
    EnumNames<SimulationSpace>::Set({{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    TypeRegistry::Instance().Register<ParticleSystem>();
    TypeRegistry::Instance().Register<TrailRenderer>();
}

}  // namespace engine
