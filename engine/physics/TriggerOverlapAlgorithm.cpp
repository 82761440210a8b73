#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* wrapper) {
    return (wrapper->getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) !=
           0;
}

// A capsule's core segment in world space.
struct Segment {
    btVector3 from;
    btVector3 to;
    btScalar radius;
};

Segment CoreOf(const btCollisionObjectWrapper* wrapper) {
    const auto* capsule = static_cast<const btCapsuleShape*>(wrapper->getCollisionShape());
    btVector3 half(0, 0, 0);
    half[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btTransform& pose = wrapper->getWorldTransform();
    return Segment{pose * half, pose * -half, capsule->getRadius()};
}

btVector3 ClosestOnSegment(const Segment& segment, const btVector3& point) {
    const btVector3 along = segment.to - segment.from;
    const btScalar lengthSquared = along.length2();
    const btScalar t = lengthSquared > 0 ? std::clamp((point - segment.from).dot(along) / lengthSquared,
                                                      btScalar(0), btScalar(1))
                                         : btScalar(0);
    return segment.from + along * t;
}

// A unit direction from `to` to `from`, or the given fallback when they coincide.
btVector3 DirectionBetween(const btVector3& from, const btVector3& to, const btVector3& fallback) {
    const btVector3 d = from - to;
    const btScalar length = d.length();
    return length > SIMD_EPSILON ? d / length : fallback;
}

// The closest points of a segment and an exact box (no rounded edges), in the box's frame.
// The squared distance along the segment is convex and quadratic between the parameters where
// the segment crosses a face plane, so its minimum is at one of those or at a stationary point
// between two of them.
struct SegmentBoxResult {
    btVector3 onSegment;
    btVector3 onBox;
    btScalar distanceSquared;
};

btScalar DistanceSquaredToBox(const btVector3& point, const btVector3& half) {
    btScalar sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar outside = std::abs(point[axis]) - half[axis];
        if (outside > 0) {
            sum += outside * outside;
        }
    }
    return sum;
}

btVector3 ClampToBox(const btVector3& point, const btVector3& half) {
    btVector3 clamped;
    for (int axis = 0; axis < 3; ++axis) {
        clamped[axis] = std::clamp(point[axis], -half[axis], half[axis]);
    }
    return clamped;
}

SegmentBoxResult ClosestSegmentBox(const btVector3& from, const btVector3& to, const btVector3& half) {
    const btVector3 along = to - from;
    std::array<btScalar, 8> cuts{};
    std::size_t count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0) {
            continue;
        }
        for (const btScalar face : {-half[axis], half[axis]}) {
            const btScalar t = (face - from[axis]) / along[axis];
            if (t > 0 && t < 1) {
                cuts[count++] = t;
            }
        }
    }
    for (std::size_t i = 1; i < count; ++i) {  // a handful of values: insertion order
        for (std::size_t j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) {
            std::swap(cuts[j - 1], cuts[j]);
        }
    }
    btScalar bestT = 0;
    btScalar best = DistanceSquaredToBox(from, half);
    const auto consider = [&](btScalar t) {
        const btScalar d = DistanceSquaredToBox(from + along * t, half);
        if (d < best) {
            best = d;
            bestT = t;
        }
    };
    for (std::size_t i = 1; i < count; ++i) {
        const btScalar low = cuts[i - 1];
        const btScalar high = cuts[i];
        consider(high);
        // Between two cuts every axis stays on one side of its faces: sum the quadratics of the
        // axes that are outside and take their minimum if it lies inside the piece.
        const btVector3 middle = from + along * ((low + high) * btScalar(0.5));
        btScalar a = 0;
        btScalar b = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(middle[axis]) <= half[axis]) {
                continue;
            }
            const btScalar face = middle[axis] > 0 ? half[axis] : -half[axis];
            a += along[axis] * along[axis];
            b += along[axis] * (from[axis] - face);
        }
        if (a > 0) {
            const btScalar t = -b / a;
            if (t > low && t < high) {
                consider(t);
            }
        }
    }
    const btVector3 onSegment = from + along * bestT;
    return SegmentBoxResult{onSegment, ClampToBox(onSegment, half), best};
}

// How far the capsule's surface is from the box's (negative inside), with the point on the
// box and the direction from the box towards the capsule, in world space.
struct Contact {
    btScalar distance;
    btVector3 onSecond;
    btVector3 normalOnSecond;
};

Contact CapsuleBox(const btCollisionObjectWrapper* capsuleWrapper,
                   const btCollisionObjectWrapper* boxWrapper) {
    const Segment core = CoreOf(capsuleWrapper);
    const btTransform& pose = boxWrapper->getWorldTransform();
    const btTransform inverse = pose.inverse();
    const btVector3 half =
        static_cast<const btBoxShape*>(boxWrapper->getCollisionShape())->getHalfExtentsWithMargin();
    const SegmentBoxResult closest = ClosestSegmentBox(inverse * core.from, inverse * core.to, half);
    if (closest.distanceSquared > 0) {
        const btScalar gap = std::sqrt(closest.distanceSquared);
        const btVector3 normal = pose.getBasis() * ((closest.onSegment - closest.onBox) / gap);
        return Contact{gap - core.radius, pose * closest.onBox, normal};
    }
    // The core reaches into the box: the contact lies on the face the core point is nearest to.
    int face = 0;
    btScalar nearest = half[0] - std::abs(closest.onSegment[0]);
    for (int axis = 1; axis < 3; ++axis) {
        const btScalar left = half[axis] - std::abs(closest.onSegment[axis]);
        if (left < nearest) {
            nearest = left;
            face = axis;
        }
    }
    btVector3 local(0, 0, 0);
    local[face] = closest.onSegment[face] >= 0 ? 1 : -1;
    btVector3 onFace = closest.onSegment;
    onFace[face] = local[face] * half[face];
    return Contact{-(nearest + core.radius), pose * onFace, pose.getBasis() * local};
}

Contact CapsuleSphere(const btCollisionObjectWrapper* capsuleWrapper,
                      const btCollisionObjectWrapper* sphereWrapper) {
    const Segment core = CoreOf(capsuleWrapper);
    const btVector3 center = sphereWrapper->getWorldTransform().getOrigin();
    const btScalar radius =
        static_cast<const btSphereShape*>(sphereWrapper->getCollisionShape())->getRadius();
    const btVector3 onCore = ClosestOnSegment(core, center);
    const btVector3 normal = DirectionBetween(onCore, center, btVector3(0, 1, 0));
    return Contact{(onCore - center).length() - core.radius - radius, center + normal * radius, normal};
}

bool IsCapsule(const btCollisionObjectWrapper* wrapper) {
    return wrapper->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
}

// The contact with `second` as the manifold's B: normal from B towards A, point on B.
Contact Between(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second) {
    const bool firstCapsule = IsCapsule(first);
    const btCollisionObjectWrapper* capsule = firstCapsule ? first : second;
    const btCollisionObjectWrapper* other = firstCapsule ? second : first;
    Contact contact = other->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE
                          ? CapsuleBox(capsule, other)
                          : CapsuleSphere(capsule, other);
    if (!firstCapsule) {
        // Found with the capsule as B: move the point onto the capsule and turn the normal round.
        contact.onSecond = contact.onSecond + contact.normalOnSecond * contact.distance;
        contact.normalOnSecond = -contact.normalOnSecond;
    }
    return contact;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(btPersistentManifold* shared,
                                                 const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(shared) {
    if (manifold_ == nullptr &&
        m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (ownManifold_ && manifold_ != nullptr) {
        m_dispatcher->releaseManifold(manifold_);
    }
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    if (manifold_ == nullptr) {
        return;
    }
    result->setPersistentManifold(manifold_);
    if (ownManifold_) {
        manifold_->clearManifold();  // nothing persists: a trigger asks only about now
    }
    const Contact contact = Between(body0, body1);
    if (contact.distance < manifold_->getContactBreakingThreshold()) {
        result->addContactPoint(contact.normalOnSecond, contact.onSecond, contact.distance);
    }
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ != nullptr && ownManifold_) {
        manifolds.push_back(manifold_);
    }
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!IsTrigger(body0) && !IsTrigger(body1)) {
        return solid_->CreateCollisionAlgorithm(info, body0, body1);
    }
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info.m_manifold, info, body0, body1);
}

}  // namespace engine
