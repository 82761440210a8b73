/*
 * Hands the concrete collider types and the body type to the one shared type registry, by template
 * argument alone.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void PhysicsTypes::Register() {
    TypeRegistry& registry = TypeRegistry::Instance();
    // A new collider shape needs its own line here.
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<Rigidbody>();
}

}  // namespace engine
