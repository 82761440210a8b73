#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/TriggerPair.h"
#include "engine/physics/TriggerPairs.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class CollisionMatrix;
class Component;
class PhysicsRoster;

// Finds the touching trigger pairs after each step and tells both sides (the rules are in
// PhysicsWorld.h): exits, then enters, then stays, each call made only while both colliders
// are still registered.
class TriggerTracker {
public:
    explicit TriggerTracker(PhysicsRoster& roster) : roster_(roster) {}

    // Reads the pairs that truly touch from the contact points of the step just taken.
    void Collect(btCollisionDispatcher& dispatcher, const CollisionMatrix& matrix);
    // Delivers what Collect found.
    void Deliver();
    // A collider was switched off: its pairs end, and (with `notify`) the other sides that were
    // told of it hear OnTriggerExit now, while the collider still exists.
    void EndPairsOf(Collider& collider, std::uint32_t id, bool notify);
    bool Touching(std::uint32_t idA, std::uint32_t idB) const { return pairs_.Contains(idA, idB); }
    std::string Validate() const { return pairs_.Validate(roster_); }

private:
    using TriggerHook = void (Component::*)(Collider&);
    // The collider a notification names: a registered one (slot and id), or one being switched
    // off (slot -1), there while its object's token is.
    struct OtherSide {
        Collider* collider;
        int slot;
        std::uint32_t id;
        const std::weak_ptr<void>* token;
    };

    int ColliderOf(const void* bulletObject, int childIndex) const;
    void AddPair(int slotA, int slotB, const CollisionMatrix& matrix);
    OtherSide Registered(int slot, std::uint32_t id) const;
    bool StillThere(const OtherSide& other) const;
    void Notify(int receiver, std::uint32_t receiverId, const OtherSide& other, TriggerHook hook);

    PhysicsRoster& roster_;
    TriggerPairs pairs_;
    // This step's notifications, collected before any is delivered.
    std::vector<TriggerPair> ended_;
    std::vector<int> began_;
    std::vector<int> continued_;
};

}  // namespace engine
