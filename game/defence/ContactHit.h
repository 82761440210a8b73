#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace stackfort {

// A tower hit on contact: when a collider enters the component's trigger and belongs to an enemy,
// that enemy takes a tower hit; any other collider is ignored.
class ContactHit {
public:
    static void Give(engine::Collider& other);
};

// The contact parts (Bullet on projectiles, TurretPart on tower models) share this behaviour.
template <class T>
class ContactHitComponent : public engine::ComponentOf<T> {
public:
    void OnTriggerEnter(engine::Collider& other) override { ContactHit::Give(other); }
};

}  // namespace stackfort
