#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/BodySlot.h"
#include "engine/physics/ColliderSlot.h"

namespace engine {

class Collider;
class Rigidbody;

// The registered colliders and bodies of a physics world, in slots that are reused. Every
// registration gets a new id, never reused, so (slot, id) names one registration for good:
// a stale pair refers to nothing once either side has gone.
class PhysicsRoster {
public:
    int AddCollider(Collider& collider);
    // Empties the slot; its Bullet objects must be out of the Bullet world already.
    void FreeCollider(int slot);
    int AddBody(Rigidbody& rigidbody);
    void FreeBody(int slot);

    ColliderSlot& ColliderAt(int slot) { return colliders_[static_cast<std::size_t>(slot)]; }
    const ColliderSlot& ColliderAt(int slot) const { return colliders_[static_cast<std::size_t>(slot)]; }
    BodySlot& BodyAt(int slot) { return bodies_[static_cast<std::size_t>(slot)]; }
    const BodySlot& BodyAt(int slot) const { return bodies_[static_cast<std::size_t>(slot)]; }
    int ColliderSlots() const { return static_cast<int>(colliders_.size()); }
    int BodySlots() const { return static_cast<int>(bodies_.size()); }

    bool ColliderValid(int slot, std::uint32_t id) const;
    bool BodyValid(int slot, std::uint32_t id) const;
    void MarkBodyDirty(int slot);
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Frees every slot (bodies first: they point at collider shapes).
    void Clear();

private:
    std::vector<ColliderSlot> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodySlot> bodies_;
    std::vector<int> freeBodies_;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
