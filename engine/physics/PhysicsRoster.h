#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/BodySlot.h"
#include "engine/physics/ColliderSlot.h"
#include "engine/services/Assertion.h"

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

    ColliderSlot& ColliderAt(int slot) {
        ENGINE_ASSERT(slot >= 0 && slot < ColliderSlots(), "no collider slot " + std::to_string(slot));
        return colliders_[static_cast<std::size_t>(slot)];
    }
    const ColliderSlot& ColliderAt(int slot) const {
        ENGINE_ASSERT(slot >= 0 && slot < ColliderSlots(), "no collider slot " + std::to_string(slot));
        return colliders_[static_cast<std::size_t>(slot)];
    }
    BodySlot& BodyAt(int slot) {
        ENGINE_ASSERT(slot >= 0 && slot < BodySlots(), "no body slot " + std::to_string(slot));
        return bodies_[static_cast<std::size_t>(slot)];
    }
    const BodySlot& BodyAt(int slot) const {
        ENGINE_ASSERT(slot >= 0 && slot < BodySlots(), "no body slot " + std::to_string(slot));
        return bodies_[static_cast<std::size_t>(slot)];
    }
    int ColliderSlots() const { return static_cast<int>(colliders_.size()); }
    int BodySlots() const { return static_cast<int>(bodies_.size()); }

    bool ColliderValid(int slot, std::uint32_t id) const;
    bool BodyValid(int slot, std::uint32_t id) const;
    // Both mark a used slot to be rebuilt at the next step, and note it among the marked.
    void MarkBodyDirty(int slot);
    void MarkColliderDirty(int slot);
    // Slots added or marked since the physics world last cleared these (possibly repeated, or
    // freed since).
    std::vector<int>& MarkedColliders() { return markedColliders_; }
    std::vector<int>& MarkedBodies() { return markedBodies_; }
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Frees every slot (bodies first: they point at collider shapes).
    void Clear();

    // The first inconsistency in the slot tables, empty when there is none: free lists that
    // name a used slot or one twice, used slots missing from them, ids repeated or not yet
    // handed out, colliders attached to a freed body, and shape owners whose body does not
    // list the collider among its solids (or the other way round).
    std::string Validate() const;

private:
    std::vector<ColliderSlot> colliders_;
    std::vector<int> freeColliders_;
    std::vector<BodySlot> bodies_;
    std::vector<int> freeBodies_;
    std::vector<int> markedColliders_;
    std::vector<int> markedBodies_;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
