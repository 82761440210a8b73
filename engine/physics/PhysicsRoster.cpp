/*
 * Hands out and takes back numbered slots for colliders and bodies. Take reuses a freed slot
 * before growing the vector, and since an index can come to mean another occupant, each one also
 * gets an id from a counter shared by both kinds, which ColliderValid and BodyValid compare.
 * Adding or marking a slot queues it in a marked list. Validate cross-checks the free lists, the
 * ids and the links between colliders and bodies.
 */
#include "engine/physics/PhysicsRoster.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// The slot freed last is handed out first. Growing may move the elements, so a reference to a slot
// must not be kept across an Add; the index stays good.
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
    // A new slot is queued at once, with no need for MarkColliderDirty: its dirty flag starts out
    // true.
    markedColliders_.push_back(slot);
    return slot;
}

void PhysicsRoster::FreeCollider(int slot) {
    ENGINE_ASSERT(ColliderAt(slot).collider != nullptr, "collider slot freed twice");
    // Overwriting the slot destroys the Bullet shape and object it owns, so the object must have
    // left the Bullet world by now. The index stays in the marked list if it was there, so that
    // list can name an empty or reused slot.
    ColliderAt(slot) = ColliderSlot{};
    freeColliders_.push_back(slot);
}

int PhysicsRoster::AddBody(Rigidbody& rigidbody) {
    const int slot = Take(bodies_, freeBodies_);
    BodySlot& b = BodyAt(slot);
    b = BodySlot{};
    b.rigidbody = &rigidbody;
    b.id = nextId_++;
    markedBodies_.push_back(slot);
    return slot;
}

void PhysicsRoster::FreeBody(int slot) {
    ENGINE_ASSERT(BodyAt(slot).rigidbody != nullptr, "body slot freed twice");
    BodyAt(slot) = BodySlot{};
    freeBodies_.push_back(slot);
}

// If slot 4 is freed with id 9 and reused with id 12, the pair (4, 9) fails while (4, 12) passes.
// The range tests come first because a remembered slot may be -1, or past the end after Clear.
bool PhysicsRoster::ColliderValid(int slot, std::uint32_t id) const {
    return slot >= 0 && slot < ColliderSlots() && ColliderAt(slot).collider != nullptr &&
           ColliderAt(slot).id == id;
}

bool PhysicsRoster::BodyValid(int slot, std::uint32_t id) const {
    return slot >= 0 && slot < BodySlots() && BodyAt(slot).rigidbody != nullptr && BodyAt(slot).id == id;
}

// Slot -1 and empty slots are ignored; any other value must be an existing slot. Marking twice
// queues the slot twice, so the list can hold duplicates.
void PhysicsRoster::MarkBodyDirty(int slot) {
    if (slot >= 0 && BodyAt(slot).rigidbody != nullptr) {
        BodyAt(slot).dirty = true;
        markedBodies_.push_back(slot);
    }
}

void PhysicsRoster::MarkColliderDirty(int slot) {
    if (slot >= 0 && ColliderAt(slot).collider != nullptr) {
        ColliderAt(slot).dirty = true;
        markedColliders_.push_back(slot);
    }
}

// Walks free slots as well, so the cost follows the number of slots made since the last Clear, not
// the count returned.
std::size_t PhysicsRoster::ColliderCount() const {
    return static_cast<std::size_t>(std::count_if(
        colliders_.begin(), colliders_.end(), [](const ColliderSlot& c) { return c.collider != nullptr; }));
}

std::size_t PhysicsRoster::BodyCount() const {
    return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(),
                                                  [](const BodySlot& b) { return b.rigidbody != nullptr; }));
}

namespace {

// Every free slot is empty and listed once, and every empty slot is free.
template <class Slot, class IsUsed>
std::string CheckFreeList(const char* kind, const std::vector<Slot>& slots, const std::vector<int>& free,
                          IsUsed isUsed) {
    // Filled by the first loop and read by the second. With three slots and a free list of just 1,
    // slot 1 must be empty, and an empty slot 2 is reported as not listed.
    std::unordered_set<int> listed;
    for (const int slot : free) {
        const std::string name = std::string(kind) + " slot " + std::to_string(slot);
        // Has to come before the slot is used as an index below.
        if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
            return "physics roster: free " + name + " is out of range";
        }
        if (!listed.insert(slot).second) {
            return "physics roster: " + name + " is listed as free twice";
        }
        if (isUsed(slots[static_cast<std::size_t>(slot)])) {
            return "physics roster: " + name + " is listed as free but in use";
        }
    }
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (!isUsed(slots[slot]) && !listed.contains(static_cast<int>(slot))) {
            return "physics roster: " + std::string(kind) + " slot " + std::to_string(slot) +
                   " is empty but not listed as free";
        }
    }
    return {};
}

}  // namespace

// Returns the first problem found, or an empty string when the roster is consistent.
std::string PhysicsRoster::Validate() const {
    const auto colliderUsed = [](const ColliderSlot& c) { return c.collider != nullptr; };
    const auto bodyUsed = [](const BodySlot& b) { return b.rigidbody != nullptr; };
    if (std::string problem = CheckFreeList("collider", colliders_, freeColliders_, colliderUsed);
        !problem.empty()) {
        return problem;
    }
    if (std::string problem = CheckFreeList("body", bodies_, freeBodies_, bodyUsed); !problem.empty()) {
        return problem;
    }
    // One set serves both kinds because they draw on the same counter: a collider and a body with
    // equal ids are an error too.
    std::unordered_set<std::uint32_t> ids;
    const auto checkId = [&](const char* kind, int slot, std::uint32_t id) -> std::string {
        // A ColliderSlot starts with id 0, so 0 on a used slot means it was never given one. The
        // insert runs last and fails for an id already seen.
        if (id == 0 || id >= nextId_ || !ids.insert(id).second) {
            return "physics roster: " + std::string(kind) + " slot " + std::to_string(slot) + " has id " +
                   std::to_string(id) + ", which is " +
                   (id == 0 || id >= nextId_ ? "not handed out yet" : "used twice");
        }
        return {};
    };
    for (int slot = 0; slot < ColliderSlots(); ++slot) {
        if (ColliderAt(slot).collider != nullptr) {
            if (std::string problem = checkId("collider", slot, ColliderAt(slot).id); !problem.empty()) {
                return problem;
            }
        }
    }
    for (int slot = 0; slot < BodySlots(); ++slot) {
        if (BodyAt(slot).rigidbody != nullptr) {
            if (std::string problem = checkId("body", slot, BodyAt(slot).id); !problem.empty()) {
                return problem;
            }
        }
    }
    for (int slot = 0; slot < ColliderSlots(); ++slot) {
        const ColliderSlot& c = ColliderAt(slot);
        if (c.collider == nullptr) {
            continue;
        }
        const std::string name = "collider slot " + std::to_string(slot);
        // The id matters here: a collider attached to body slot 3 with bodyId 12 is reported if
        // slot 3 now holds the body with id 20.
        if (c.body >= 0 && !BodyValid(c.body, c.bodyId)) {
            return "physics roster: " + name + " is attached to body slot " + std::to_string(c.body) +
                   ", which holds another body or none";
        }
        if (c.shapeOwner >= 0) {
            if (c.shapeOwner >= BodySlots() || BodyAt(c.shapeOwner).rigidbody == nullptr) {
                return "physics roster: " + name + " has its shape in body slot " +
                       std::to_string(c.shapeOwner) + ", which is empty";
            }
            // The link must run both ways: this loop follows it from collider to body, and the
            // loop over the bodies checks the way back.
            const std::vector<int>& solids = BodyAt(c.shapeOwner).solids;
            if (std::find(solids.begin(), solids.end(), slot) == solids.end()) {
                return "physics roster: " + name + " has its shape in body slot " +
                       std::to_string(c.shapeOwner) + ", which does not list it";
            }
        }
    }
    for (int slot = 0; slot < BodySlots(); ++slot) {
        const BodySlot& b = BodyAt(slot);
        if (b.rigidbody == nullptr) {
            continue;
        }
        std::unordered_set<int> seen;
        for (const int solid : b.solids) {
            const std::string name =
                "body slot " + std::to_string(slot) + " lists collider slot " + std::to_string(solid);
            if (solid < 0 || solid >= ColliderSlots() || ColliderAt(solid).collider == nullptr) {
                return "physics roster: " + name + ", which is empty";
            }
            if (!seen.insert(solid).second) {
                return "physics roster: " + name + " twice";
            }
            // A collider has a single shapeOwner, so one listed by two bodies fails here for at
            // least one of them.
            if (ColliderAt(solid).shapeOwner != slot) {
                return "physics roster: " + name + ", whose shape belongs elsewhere";
            }
        }
    }
    return {};
}

// nextId_ is kept, so ids go on rising and a slot and id remembered from before do not match a new
// occupant.
void PhysicsRoster::Clear() {
    bodies_.clear();
    freeBodies_.clear();
    colliders_.clear();
    freeColliders_.clear();
    markedColliders_.clear();
    markedBodies_.clear();
}

}  // namespace engine
