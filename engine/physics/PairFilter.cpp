/*
 * Drops a broadphase pair at the first test it fails: layers, then kinds, then the owning body.
 */
#include "engine/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (((a->getUserIndex2() | b->getUserIndex2()) & (kTrigger | kDynamic)) == 0) {
        return false;  // two static or kinematic solids: nothing to compute
    }
    // Objects without a body hold -1 and may still pair with each other; two that both hold 5
    // belong to one body and are dropped.
    return a->getUserIndex3() < 0 || a->getUserIndex3() != b->getUserIndex3();
}

}  // namespace engine
