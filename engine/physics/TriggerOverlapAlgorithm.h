#pragma once
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine {

// Sphere-capsule and capsule-box pairs in which one side is a trigger: an exact closed-form
// overlap test in place of Bullet's general convex one (GJK), which costs several times more.
// Walking enemies are trigger capsules over ground boxes, inside towers' trigger spheres and
// under projectile spheres, so these pairs are the bulk of a busy step. A trigger only needs to
// know whether the shapes touch now, so each step the pair's contact is found afresh: one point
// at the closest (or a deepest) place, its distance negative when the shapes overlap.
// Solid pairs keep Bullet's own algorithm, so contacts and their response are unchanged.
class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~TriggerOverlapAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Makes this algorithm for pairs with a trigger and hands the others to Bullet's default.
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* solid) : solid_(solid) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc* solid_;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

}  // namespace engine
