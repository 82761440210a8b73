/*
 * Turns the contact points of a physics step into trigger callbacks on scene components. Collect
 * maps Bullet objects back to collider slots and has TriggerPairs sort the pairs into ended, begun
 * and continued; Deliver then calls the hooks through Notify. EndPairsOf can cut in from inside a
 * callback, so the two meet through flags on the pair: `ended` stops further calls, and announcedA
 * and announcedB record which side is still owed an Exit.
 */
#include "engine/physics/TriggerTracker.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsRoster.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The user index is a collider slot, unless the kBody bit marks it as a body slot. A direct body
// answers with its first solid, any other with the solid at childIndex. The result is -1 when no
// solid matches, which AddPair drops.
int TriggerTracker::ColliderOf(const void* bulletObject, int childIndex) const {
    const auto* object = static_cast<const btCollisionObject*>(bulletObject);
    if ((object->getUserIndex2() & PairFilter::kBody) == 0) {
        return object->getUserIndex();
    }
    const BodySlot& b = roster_.BodyAt(object->getUserIndex());
    if (b.direct) {
        return b.solids.empty() ? -1 : b.solids[0];
    }
    if (childIndex < 0 || childIndex >= static_cast<int>(b.solids.size())) {
        return -1;
    }
    return b.solids[static_cast<std::size_t>(childIndex)];
}

void TriggerTracker::AddPair(int slotA, int slotB, const CollisionMatrix& matrix) {
    if (slotA < 0 || slotB < 0 || slotA == slotB) {
        return;
    }
    const ColliderSlot& a = roster_.ColliderAt(slotA);
    const ColliderSlot& b = roster_.ColliderAt(slotB);
    if (a.collider == nullptr || b.collider == nullptr || (!a.trigger && !b.trigger)) {
        return;
    }
    // Colliders of one body do not pair with each other. The check for a.body >= 0 keeps two
    // colliders without a body, both holding a negative index, from passing as parts of the same
    // one.
    if ((a.body >= 0 && a.body == b.body) || !matrix.Meets(a.layer, b.layer)) {
        return;
    }
    pairs_.Add(a.id, slotA, b.id, slotB);
}

void TriggerTracker::Collect(btCollisionDispatcher& dispatcher, const CollisionMatrix& matrix) {
    pairs_.BeginScan();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int contacts = manifold->getNumContacts();
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (contacts == 0 || ((a->getUserIndex2() | b->getUserIndex2()) & PairFilter::kTrigger) == 0) {
            continue;
        }
        // Bounds overlap is not enough: a touch needs a contact point at or inside the surface.
        const bool compound = a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound();
        for (int p = 0; p < contacts; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A distance of exactly 0 counts as touching; 0.01 does not.
            if (point.getDistance() > 0.0f) {
                continue;
            }
            // Without a compound shape every point names the same two colliders, so the first
            // touching one settles it. With a compound, points may belong to different children,
            // so all are read and Commit merges the repeats.
            if (!compound) {
                AddPair(ColliderOf(a, 0), ColliderOf(b, 0), matrix);
                break;
            }
            AddPair(ColliderOf(a, point.m_index0), ColliderOf(b, point.m_index1), matrix);
        }
    }
    // Commit empties the three lists before filling them, so Deliver has to run before the next
    // Collect or the notifications are lost.
    pairs_.Commit(ended_, began_, continued_);
}

TriggerTracker::OtherSide TriggerTracker::Registered(int slot, std::uint32_t id) const {
    return OtherSide{roster_.ColliderAt(slot).collider, slot, id, nullptr};
}

// A collider being switched off is judged by its life token instead of the roster. That token
// pointer refers to a local of EndPairsOf, so such an OtherSide must not be kept beyond that call.
bool TriggerTracker::StillThere(const OtherSide& other) const {
    return other.slot >= 0 ? roster_.ColliderValid(other.slot, other.id) : !other.token->expired();
}

// Calls the hook on the receiver's own object and then on its rigidbody's object. Both colliders
// are checked again before each hook call, because the previous one may have switched either of
// them off.
void TriggerTracker::Notify(int receiver, std::uint32_t receiverId, const OtherSide& other,
                            TriggerHook hook) {
    if (!roster_.ColliderValid(receiver, receiverId) || !StillThere(other)) {
        return;
    }
    const ColliderSlot& r = roster_.ColliderAt(receiver);
    SceneObject& own = r.collider->Object();
    // Copied before any hook runs, so that the later body check uses the body the collider had at
    // the start even if a callback changes the slot.
    const int body = r.body;
    const std::uint32_t bodyId = r.bodyId;
    const std::uint8_t bit = hook == &Component::OnTriggerEnter  ? Component::kTriggerEnter
                             : hook == &Component::OnTriggerStay ? Component::kTriggerStay
                                                                 : Component::kTriggerExit;
    auto deliver = [&](SceneObject& object, auto&& stillValid) {
        // The size and the element are read afresh on each pass, as a hook may change the
        // component list.
        for (std::size_t i = 0; i < object.Components().size(); ++i) {
            Component* component = object.Components()[i].get();
            // A class without this hook would only run the empty default. Only a call can end the
            // pair, so the pair is looked up again before each call rather than each component.
            if (!component->HasTriggerHook(bit)) {
                continue;
            }
            if (!stillValid()) {
                return;
            }
            if (!object.IsDestroyed() && component->IsActiveAndEnabled()) {
                (component->*hook)(*other.collider);
            }
        }
    };
    auto bothThere = [&] { return roster_.ColliderValid(receiver, receiverId) && StillThere(other); };
    deliver(own, bothThere);
    // A collider of a rigidbody also reports to the rigidbody's object.
    if (!roster_.BodyValid(body, bodyId)) {
        return;
    }
    SceneObject& bodyObject = roster_.BodyAt(body).rigidbody->Object();
    // When the collider sits on the rigidbody's own object, a second round would call the same
    // hooks twice.
    if (&bodyObject != &own) {
        deliver(bodyObject, [&] { return bothThere() && roster_.BodyValid(body, bodyId); });
    }
}

// Walks lists that Collect filled, so a callback must not run Collect: it would replace them in
// mid-loop.
void TriggerTracker::Deliver() {
    auto& touching = pairs_.Touching();
    // Exits first, then enters, then stays; a flag is cleared before its call so that a
    // collider switched off inside a callback owes nothing twice.
    for (std::size_t i = 0; i < ended_.size(); ++i) {
        if (ended_[i].announcedA) {
            ended_[i].announcedA = false;
            Notify(ended_[i].slotA, ended_[i].IdA(), Registered(ended_[i].slotB, ended_[i].IdB()),
                   &Component::OnTriggerExit);
        }
        if (ended_[i].announcedB) {
            ended_[i].announcedB = false;
            Notify(ended_[i].slotB, ended_[i].IdB(), Registered(ended_[i].slotA, ended_[i].IdA()),
                   &Component::OnTriggerExit);
        }
    }
    for (int index : began_) {
        TriggerPair& pair = touching[static_cast<std::size_t>(index)];
        if (pair.ended) {
            continue;
        }
        // Set before the call so that EndPairsOf knows an Exit is owed. If A's Enter switches B
        // off, A hears Exit at once, the pair is marked ended, and the check below skips B's
        // Enter.
        pair.announcedA = true;
        Notify(pair.slotA, pair.IdA(), Registered(pair.slotB, pair.IdB()), &Component::OnTriggerEnter);
        if (pair.ended) {
            continue;
        }
        pair.announcedB = true;
        Notify(pair.slotB, pair.IdB(), Registered(pair.slotA, pair.IdA()), &Component::OnTriggerEnter);
    }
    for (int index : continued_) {
        TriggerPair& pair = touching[static_cast<std::size_t>(index)];
        if (!pair.ended && pair.announcedA) {
            Notify(pair.slotA, pair.IdA(), Registered(pair.slotB, pair.IdB()), &Component::OnTriggerStay);
        }
        // `ended` is tested again because A's Stay may just have ended the pair.
        if (!pair.ended && pair.announcedB) {
            Notify(pair.slotB, pair.IdB(), Registered(pair.slotA, pair.IdA()), &Component::OnTriggerStay);
        }
    }
    ended_.clear();
    began_.clear();
    continued_.clear();
}

// Only the other side of each pair is told. With `notify` false the owed Exit is cancelled
// silently, since the flag is cleared either way.
void TriggerTracker::EndPairsOf(Collider& collider, std::uint32_t id, bool notify) {
    const std::weak_ptr<void> token = collider.LifeToken();
    const OtherSide departing{&collider, -1, id, &token};
    // Exits of this step not yet delivered, then the pairs that still touch.
    for (std::size_t i = 0; i < ended_.size(); ++i) {
        TriggerPair& pair = ended_[i];
        if (pair.IdA() == id && pair.announcedB) {
            pair.announcedB = false;
            if (notify) {
                Notify(pair.slotB, pair.IdB(), departing, &Component::OnTriggerExit);
            }
        } else if (pair.IdB() == id && pair.announcedA) {
            pair.announcedA = false;
            if (notify) {
                Notify(pair.slotA, pair.IdA(), departing, &Component::OnTriggerExit);
            }
        }
    }
    auto& touching = pairs_.Touching();
    for (std::size_t i = 0; i < touching.size(); ++i) {
        TriggerPair& pair = touching[i];
        if (pair.ended || (pair.IdA() != id && pair.IdB() != id)) {
            continue;
        }
        // Marked before the call, so a nested EndPairsOf or the rest of Deliver passes it over.
        // The entry stays in the list until the next Commit, because erasing it would shift the
        // indices in began_ and continued_.
        pair.ended = true;
        const bool first = pair.IdA() == id;
        // For a pair of ids 3 and 7 with 7 leaving, `first` is false, so the Exit is owed to id 3
        // under announcedA.
        bool& owed = first ? pair.announcedB : pair.announcedA;
        const int otherSlot = first ? pair.slotB : pair.slotA;
        const std::uint32_t otherId = first ? pair.IdB() : pair.IdA();
        if (owed) {
            owed = false;
            if (notify) {
                Notify(otherSlot, otherId, departing, &Component::OnTriggerExit);
            }
        }
    }
}

}  // namespace engine
