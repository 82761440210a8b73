#include "engine/physics/PhysicsRoster.h"

#include <algorithm>

namespace engine {

namespace {
template <class Slot>
int Take(std::vector<Slot>& slots, std::vector<int>& free) {
    if (!free.empty()) {
        const int slot = free.back();
        free.pop_back();
        return slot;
    }
    slots.emplace_back();
    return static_cast<int>(slots.size()) - 1;
}
}  // namespace

int PhysicsRoster::AddCollider(Collider& collider) {
    const int slot = Take(colliders_, freeColliders_);
    ColliderSlot& s = ColliderAt(slot);
    s = ColliderSlot{};
    s.collider = &collider;
    s.id = nextId_++;
    return slot;
}

void PhysicsRoster::FreeCollider(int slot) {
    ColliderAt(slot) = ColliderSlot{};
    freeColliders_.push_back(slot);
}

int PhysicsRoster::AddBody(Rigidbody& rigidbody) {
    const int slot = Take(bodies_, freeBodies_);
    BodySlot& b = BodyAt(slot);
    b = BodySlot{};
    b.rigidbody = &rigidbody;
    b.id = nextId_++;
    return slot;
}

void PhysicsRoster::FreeBody(int slot) {
    BodyAt(slot) = BodySlot{};
    freeBodies_.push_back(slot);
}

bool PhysicsRoster::ColliderValid(int slot, std::uint32_t id) const {
    return slot >= 0 && slot < ColliderSlots() && ColliderAt(slot).collider != nullptr &&
           ColliderAt(slot).id == id;
}

bool PhysicsRoster::BodyValid(int slot, std::uint32_t id) const {
    return slot >= 0 && slot < BodySlots() && BodyAt(slot).rigidbody != nullptr && BodyAt(slot).id == id;
}

void PhysicsRoster::MarkBodyDirty(int slot) {
    if (slot >= 0 && BodyAt(slot).rigidbody != nullptr) {
        BodyAt(slot).dirty = true;
    }
}

std::size_t PhysicsRoster::ColliderCount() const {
    return static_cast<std::size_t>(std::count_if(
        colliders_.begin(), colliders_.end(), [](const ColliderSlot& c) { return c.collider != nullptr; }));
}

std::size_t PhysicsRoster::BodyCount() const {
    return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(),
                                                  [](const BodySlot& b) { return b.rigidbody != nullptr; }));
}

void PhysicsRoster::Clear() {
    bodies_.clear();
    freeBodies_.clear();
    colliders_.clear();
    freeColliders_.clear();
}

}  // namespace engine
