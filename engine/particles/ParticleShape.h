#pragma once

namespace engine {

// Where particles are born, in the system's local frame:
// Point: at the origin, flying in a random direction.
// Sphere: anywhere inside shapeRadius, flying outwards from the centre.
// Cone: on a disc of shapeRadius across the local XY plane, flying within shapeAngle of +Z.
enum class ParticleShape { Point, Sphere, Cone };

// Local: particles move with the system's transform. World: once born they stay where they are.
enum class SimulationSpace { Local, World };

}  // namespace engine
