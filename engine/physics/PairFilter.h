#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

// Decides which broadphase pairs Bullet keeps. Collision objects carry, in their user indices:
// index 1 the collider or body slot, index 2 the kind bits below, index 3 the body the object
// belongs to (-1 for none). A pair is kept when the layer bits match both ways (group and mask
// come from the collision matrix), when it can matter (a trigger or a dynamic body is in it),
// and when both sides do not belong to the same body.
class PairFilter : public btOverlapFilterCallback {
public:
    static constexpr int kTrigger = 1;
    static constexpr int kDynamic = 2;
    static constexpr int kBody = 4;

    // The group bit of a layer (0-31).
    static int GroupOf(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine
