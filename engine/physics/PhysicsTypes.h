#pragma once

namespace engine {

// Registers the physics components (BoxCollider, SphereCollider, CapsuleCollider, Rigidbody)
// and their fields with the TypeRegistry, so scenes and templates can author them. Safe to
// call more than once.
class PhysicsTypes {
public:
    static void Register();
};

}  // namespace engine
