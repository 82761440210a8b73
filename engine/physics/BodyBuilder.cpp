/*
 * Turns a body slot and its colliders into a Bullet rigid body and keeps the two in step. Rebuild
 * collects the solid colliders, picks a shape, places the body and adds it to the scene; Refresh
 * carries over changed settings without touching the shape. Both go through ApplySettings, which
 * reads the slot's kinematic flag and solids, so these must be current before it runs. Park
 * empties a body until its next rebuild, and Release detaches it from its component. A body is
 * taken out of the scene before its shape or mode changes and added again afterwards.
 */
#include "engine/physics/BodyBuilder.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsRoster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Assertion.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// Bullet scales velocity by (1 - damping)^step; drag means 1 / (1 + drag * step) per step.
float DampingFor(float drag, float step) {
    // The negated comparisons also catch NaN; such input, like infinite drag, gives no damping.
    if (!(drag > 0.0f) || !(step > 0.0f) || !std::isfinite(drag)) {
        return 0.0f;
    }
    // Solves (1 - damping)^step = 1 / (1 + drag * step) for the damping. Drag 1 at step 0.02 keeps
    // 1.02^-50, about 0.37 per second, so the damping is about 0.63.
    const float kept = std::pow(1.0f + drag * step, -1.0f / step);
    return std::clamp(1.0f - kept, 0.0f, 1.0f);
}

// A root has depth 0, its child 1, and so on.
int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        ++depth;
    }
    return depth;
}

// A kinematic body without solid colliders meets nothing (its layer bits are empty) and nothing
// moves it but its transform: Bullet gains nothing from tracking it, so it stays out of the
// world (an enemy's trigger is an object of its own and moves with the transform already).
bool Inert(const BodySlot& b) {
    return b.kinematic && b.solids.empty();
}

}  // namespace

BodyBuilder::BodyBuilder(PhysicsRoster& roster, BulletScene& scene, float step)
    : roster_(roster), scene_(scene), step_(step) {}

// Kinematic bodies are passed over: gravity does not move them, and ApplySettings reads the stored
// value when one turns dynamic. The others are woken, since a sleeping body would not respond to
// the change.
void BodyBuilder::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    for (int slot = 0; slot < roster_.BodySlots(); ++slot) {
        BodySlot& b = roster_.BodyAt(slot);
        if (b.body != nullptr && !b.kinematic) {
            ApplySettings(b);
            b.body->activate(true);
        }
    }
}

bool BodyBuilder::SetStep(float step) {
    if (step == step_) {
        return false;
    }
    step_ = step;
    // Damping was worked out from the old step, so each built body needs it again; bodies not
    // built yet get it from Rebuild.
    for (int slot = 0; slot < roster_.BodySlots(); ++slot) {
        if (roster_.BodyAt(slot).body != nullptr) {
            ApplySettings(roster_.BodyAt(slot));
        }
    }
    return true;
}

void BodyBuilder::Rebuild(int slot, const WorldPose& pose, const CollisionMatrix& matrix) {
    BodySlot& b = roster_.BodyAt(slot);
    ENGINE_ASSERT(b.rigidbody != nullptr, "rebuilding the free body slot " + std::to_string(slot));
    Rigidbody& rb = *b.rigidbody;
    // Bullet stores the layer bits in the broadphase when a body is added, so new bits count only
    // after it is removed and added again.
    if (b.body != nullptr && BulletScene::Contains(*b.body)) {
        scene_.Remove(*b.body);
    }
    // Ownership is given up first, so a collider that has since left this body does not go on
    // naming it as owner.
    for (int solid : b.solids) {
        roster_.ColliderAt(solid).shapeOwner = -1;
    }
    b.solids.clear();
    b.group = 0;
    b.mask = 0;
    for (int i = 0; i < roster_.ColliderSlots(); ++i) {
        ColliderSlot& c = roster_.ColliderAt(i);
        // Colliders still dirty or without a Bullet shape are left out, so they have to be brought
        // up to date before this call to become part of the body.
        if (c.collider != nullptr && c.body == slot && !c.trigger && !c.dirty && c.bulletShape != nullptr) {
            c.shapeOwner = slot;
            b.solids.push_back(i);
            b.group |= PairFilter::GroupOf(c.layer);
            b.mask |= static_cast<int>(matrix.MaskOf(c.layer));
        }
    }
    // Keep the old compound until the body points at the new shape.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    b.direct = false;
    b.offset = Vec3(0.0f);
    if (b.solids.empty()) {
        if (b.empty == nullptr) {
            b.empty = std::make_unique<btEmptyShape>();
        }
        shape = b.empty.get();
    } else if (b.solids.size() == 1 && &roster_.ColliderAt(b.solids[0]).collider->Object() == &rb.Object()) {
        // Bullet puts a shape at the body's origin, so the collider's centre moves into the
        // offset: centre (0, 1, 0) at scale 2 gives (0, 2, 0). A lone collider on a child object
        // still takes the compound path, as its pose can differ from the body's.
        const ColliderSlot& c = roster_.ColliderAt(b.solids[0]);
        b.direct = true;
        b.directSlot = b.solids[0];
        b.directId = c.id;
        b.offset = c.center * pose.scale;
        shape = c.bulletShape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        const Quat inverse = glm::inverse(pose.rotation);
        for (int solid : b.solids) {
            ColliderSlot& c = roster_.ColliderAt(solid);
            // The collider's pose seen from the body: with the body unrotated at (1, 0, 0), a
            // collider at (1, 2, 0) lands at (0, 2, 0).
            c.relativePosition = inverse * (c.pose.position - pose.position);
            c.relativeRotation = inverse * c.pose.rotation;
            const Vec3 origin = c.relativePosition + c.relativeRotation * (c.center * c.pose.scale);
            // The compound only points at the child shapes, which the collider slots own; Park
            // must run before one of them goes away.
            b.compound->addChildShape(ToBullet(origin, c.relativeRotation), c.bulletShape.get());
        }
        shape = b.compound.get();
    }
    if (b.body == nullptr) {
        // There is no motion state, so poses are written to the body directly. The inertia left at
        // zero here is filled in by ApplySettings.
        btRigidBody::btRigidBodyConstructionInfo info(rb.EffectiveMass(), nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.kinematic = rb.isKinematic_;
        rb.body_ = b.body.get();
        if (!b.kinematic) {
            // Velocities held by the component carry over into its new body.
            b.body->setLinearVelocity(ToBullet(rb.velocity_));
            b.body->setAngularVelocity(ToBullet(rb.angularVelocity_));
        }
    } else {
        b.body->setCollisionShape(shape);
    }
    oldCompound.reset();
    // The offset turns with the object: turned 90 degrees about Z, an offset of (1, 0, 0) puts the
    // body at (0, 1, 0) from it.
    const btTransform placed = ToBullet(pose.position + pose.rotation * b.offset, pose.rotation);
    b.body->setWorldTransform(placed);
    // Bullet derives a kinematic body's velocity from the change since this transform, so leaving
    // the old one would make the placement count as motion.
    b.body->setInterpolationWorldTransform(placed);
    b.body->setUserIndex(slot);
    b.body->setUserIndex3(slot);
    // Needed before the add below, because Bullet looks at the body's static, kinematic and
    // gravity flags when adding it.
    ApplySettings(b);
    // Follows ApplySettings because Bullet multiplies the force by the linear factor as it is
    // applied. It is cleared in either mode, so a later rebuild cannot apply it twice.
    if (!b.kinematic && rb.pendingForce_ != Vec3(0.0f)) {
        b.body->applyCentralForce(ToBullet(rb.pendingForce_));
    }
    rb.pendingForce_ = Vec3(0.0f);
    if (rb.mass_ != rb.EffectiveMass() && !b.reportedMass) {
        b.reportedMass = true;
        Log::Warning("Rigidbody on '" + rb.Object().Path() + "': mass " + std::to_string(rb.mass_) +
                     " is not a positive number; using " + std::to_string(Rigidbody::kMinMass));
    }
    if (!Inert(b)) {
        scene_.Add(*b.body, b.group, b.mask);
    }
    b.synced = pose;
    b.asleep = false;
    b.depth = DepthOf(rb.GetTransform());
    b.dirty = false;
}

void BodyBuilder::Refresh(int slot) {
    BodySlot& b = roster_.BodyAt(slot);
    if (b.body == nullptr) {
        return;  // not built yet: it is set up from the component when it is
    }
    const Rigidbody& rb = *b.rigidbody;
    const bool switched = rb.isKinematic_ != b.kinematic;
    const bool inWorld = BulletScene::Contains(*b.body);
    // Removal drops the body's broadphase pairs, so adding it back below sets them up afresh for
    // the new mode.
    if (switched && inWorld) {
        scene_.Remove(*b.body);
    }
    if (switched) {
        b.kinematic = rb.isKinematic_;
        if (b.kinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
            b.body->clearForces();
        } else {
            if (b.body->getActivationState() == ISLAND_SLEEPING) {
                // An intermediate state only: ApplySettings finds it on a dynamic body and
                // replaces it with ACTIVE_TAG.
                b.body->forceActivationState(
                    DISABLE_DEACTIVATION);  // a resting kinematic body wakes as it turns dynamic
            }
            b.body->setLinearVelocity(ToBullet(rb.velocity_));
            b.body->setAngularVelocity(ToBullet(rb.angularVelocity_));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        }
        b.asleep = false;
    }
    ApplySettings(b);
    // Out of the world while built means inert; a body parked for a rebuild waits for it.
    if (switched && (inWorld || !b.dirty) && !Inert(b)) {
        scene_.Add(*b.body, b.group, b.mask);
    }
}

void BodyBuilder::Park(int slot) {
    BodySlot& b = roster_.BodyAt(slot);
    if (b.body != nullptr) {
        if (BulletScene::Contains(*b.body)) {
            scene_.Remove(*b.body);
        }
        if (b.empty == nullptr) {
            b.empty = std::make_unique<btEmptyShape>();
        }
        // The body must let go of the compound before that is destroyed below.
        b.body->setCollisionShape(b.empty.get());
    }
    b.compound.reset();
    b.direct = false;
    b.offset = Vec3(0.0f);
    for (int solid : b.solids) {
        roster_.ColliderAt(solid).shapeOwner = -1;
    }
    b.solids.clear();
    roster_.MarkBodyDirty(slot);
}

void BodyBuilder::Release(int slot) {
    BodySlot& b = roster_.BodyAt(slot);
    ENGINE_ASSERT(b.rigidbody != nullptr, "releasing the free body slot " + std::to_string(slot));
    Rigidbody& rb = *b.rigidbody;
    if (b.body != nullptr) {
        // Rebuild starts a new body from these fields, so the motion continues if the component is
        // registered again. A kinematic body leaves them as they were.
        if (!b.kinematic) {
            rb.velocity_ = FromBullet(b.body->getLinearVelocity());
            rb.angularVelocity_ = FromBullet(b.body->getAngularVelocity());
        }
        if (BulletScene::Contains(*b.body)) {
            scene_.Remove(*b.body);
        }
    }
    for (int solid : b.solids) {
        roster_.ColliderAt(solid).shapeOwner = -1;
    }
    // The Bullet body itself stays in the slot; only the component's pointer to it is dropped.
    rb.body_ = nullptr;
}

void BodyBuilder::ApplySettings(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    body.setDamping(DampingFor(rb.drag_, step_), DampingFor(rb.angularDrag_, step_));
    body.setFriction(std::max(0.0f, rb.friction_));
    body.setLinearFactor(ToBullet(rb.LinearFactor()));
    body.setAngularFactor(ToBullet(rb.AngularFactor()));
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        const float mass = rb.EffectiveMass();
        btVector3 inertia(0, 0, 0);
        if (b.solids.empty()) {
            // The empty shape has no inertia to offer. For a ball it is 0.4 * mass * radius^2, so
            // 0.1 * mass here: mass 2 gives 0.2 about each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a solid ball of radius 0.5
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
    }
    // Uses the body's current rotation, which is why Rebuild places the body before applying
    // settings.
    body.updateInertiaTensor();
    // setMassProps marks a massless body static; a kinematic one must not be, or Bullet would
    // not track its motion.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    if (b.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
        // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(gravity_));
    } else {
        // Without this flag Bullet would give the body the world's gravity when it is added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setUserIndex2(PairFilter::kBody | (b.kinematic ? 0 : PairFilter::kDynamic));
}

}  // namespace engine
