/*
 * Keeps a body's settings and motion state and passes them to Bullet while the body is simulated.
 * Changed settings are stored first, then Refresh hands the whole object to the PhysicsWorld it is
 * registered with. Velocity is read from the btRigidBody while Simulated() holds, otherwise from
 * velocity_ and angularVelocity_, with forces summed in pendingForce_. Enabling registers the body
 * where its world has physics; disabling or destroying it takes it out again.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
bool FiniteVector(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Only the authored settings are described; velocities, pending force and the links to the physics
// stay out.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("friction", &Rigidbody::friction_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("freezeRotationX", &Rigidbody::freezeRotationX_);
    t.Field("freezeRotationY", &Rigidbody::freezeRotationY_);
    t.Field("freezeRotationZ", &Rigidbody::freezeRotationZ_);
    t.Field("freezePositionX", &Rigidbody::freezePositionX_);
    t.Field("freezePositionY", &Rigidbody::freezePositionY_);
    t.Field("freezePositionZ", &Rigidbody::freezePositionZ_);
}

// Copies the authored settings only. The copy starts at rest with null physics_ and body_ and
// slot_ -1, so it never acts on the original's Bullet body or removes the original's registration
// when destroyed.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      friction_(other.friction_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      freezeRotationX_(other.freezeRotationX_),
      freezeRotationY_(other.freezeRotationY_),
      freezeRotationZ_(other.freezeRotationZ_),
      freezePositionX_(other.freezePositionX_),
      freezePositionY_(other.freezePositionY_),
      freezePositionZ_(other.freezePositionZ_) {}

Rigidbody::~Rigidbody() {
    if (physics_ != nullptr) {
        physics_->RemoveBody(*this);
    }
}

// Describe exposes mass_ itself, so a value can arrive without SetMass's check. This keeps the
// division in AddForce away from zero, and NaN fails the comparison and gives kMinMass too.
float Rigidbody::EffectiveMass() const {
    return mass_ > 0.0f && std::isfinite(mass_) ? mass_ : kMinMass;
}

void Rigidbody::ReportBadValue(const char* what, float value, float used) const {
    Log::Warning("Rigidbody on '" + Object().Path() + "': " + what + " " + std::to_string(value) +
                 " is not valid; using " + std::to_string(used));
}

void Rigidbody::SetMass(float mass) {
    // Negating the comparison catches NaN, which a plain mass <= 0 would let through; infinity
    // needs the second test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        ReportBadValue("mass", mass, kMinMass);
        mass = kMinMass;
    }
    mass_ = mass;
    Refresh();
}

void Rigidbody::SetFriction(float friction) {
    if (!(friction >= 0.0f) || !std::isfinite(friction)) {
        ReportBadValue("friction", friction, 0.0f);
        friction = 0.0f;
    }
    friction_ = friction;
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        ReportBadValue("drag", drag, 0.0f);
        drag = 0.0f;
    }
    drag_ = drag;
    Refresh();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        ReportBadValue("angular drag", drag, 0.0f);
        drag = 0.0f;
    }
    angularDrag_ = drag;
    Refresh();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Refresh();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same mode again must not clear the velocity and the pending force below.
    if (kinematic == isKinematic_) {
        return;
    }
    if (kinematic) {
        // Motion from the dynamic phase is dropped, so it cannot return when the body turns
        // dynamic again.
        velocity_ = Vec3(0.0f);
        angularVelocity_ = Vec3(0.0f);
        pendingForce_ = Vec3(0.0f);
    }
    isKinematic_ = kinematic;
    Refresh();
}

Vec3 Rigidbody::Velocity() const {
    return Simulated() ? FromBullet(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!FiniteVector(velocity)) {
        Log::Warning("Rigidbody on '" + Object().Path() + "': velocity is not finite; ignored");
        return;
    }
    // Frozen axes do not move, however the velocity is given.
    velocity_ = velocity * LinearFactor();
    // A kinematic or not yet simulated body only stores the value.
    if (Simulated()) {
        body_->setLinearVelocity(ToBullet(velocity_));
        // Bullet does not move a sleeping body, so a new velocity needs it awake.
        body_->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return Simulated() ? FromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!FiniteVector(velocity)) {
        Log::Warning("Rigidbody on '" + Object().Path() + "': angular velocity is not finite; ignored");
        return;
    }
    // With rotation about x and z frozen, (1, 2, 3) becomes (0, 2, 0).
    angularVelocity_ = velocity * AngularFactor();
    if (Simulated()) {
        body_->setAngularVelocity(ToBullet(angularVelocity_));
        body_->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (!FiniteVector(force)) {
        Log::Warning("Rigidbody on '" + Object().Path() + "': force is not finite; ignored");
        return;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        // Bullet divides force by mass, so an acceleration is multiplied by it first: 10 on a mass
        // of 2 becomes a force of 20.
        const Vec3 newtons = mode == ForceMode::Force ? force : force * EffectiveMass();
        if (Simulated()) {
            body_->applyCentralForce(ToBullet(newtons));
            body_->activate(true);
        } else {
            pendingForce_ += newtons;
        }
        return;
    }
    // The other modes change velocity at once. An impulse of 10 on a mass of 2 adds 5; otherwise
    // the mass plays no part. Frozen axes get nothing.
    const Vec3 change = (mode == ForceMode::Impulse ? force / EffectiveMass() : force) * LinearFactor();
    if (Simulated()) {
        // Adds to Bullet's current velocity, since velocity_ does not follow gravity and contacts
        // while the body is simulated.
        body_->setLinearVelocity(body_->getLinearVelocity() + ToBullet(change));
        body_->activate(true);
    } else {
        velocity_ += change;
    }
}

bool Rigidbody::FreezesRotation(int axis) const {
    return axis == 0 ? freezeRotationX_ : axis == 1 ? freezeRotationY_ : axis == 2 ? freezeRotationZ_ : false;
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX_ = x;
    freezeRotationY_ = y;
    freezeRotationZ_ = z;
    Refresh();
}

bool Rigidbody::FreezesPosition(int axis) const {
    return axis == 0 ? freezePositionX_ : axis == 1 ? freezePositionY_ : axis == 2 ? freezePositionZ_ : false;
}

void Rigidbody::SetFreezePosition(bool x, bool y, bool z) {
    freezePositionX_ = x;
    freezePositionY_ = y;
    freezePositionZ_ = z;
    Refresh();
}

bool Rigidbody::IsSleeping() const {
    return body_ != nullptr && body_->getActivationState() == ISLAND_SLEEPING;
}

// Tests body_ rather than Simulated(), so kinematic bodies wake too. The world is told the slot so
// that a later step can put such a body back to sleep.
void Rigidbody::WakeUp() {
    if (body_ != nullptr) {
        body_->activate(true);
        if (physics_ != nullptr) {
            physics_->BodyWoken(slot_);
        }
    }
}

Vec3 Rigidbody::LinearFactor() const {
    return Vec3(freezePositionX_ ? 0.0f : 1.0f, freezePositionY_ ? 0.0f : 1.0f,
                freezePositionZ_ ? 0.0f : 1.0f);
}

Vec3 Rigidbody::AngularFactor() const {
    return Vec3(freezeRotationX_ ? 0.0f : 1.0f, freezeRotationY_ ? 0.0f : 1.0f,
                freezeRotationZ_ ? 0.0f : 1.0f);
}

void Rigidbody::Refresh() {
    // Before registration the new values simply wait in the fields.
    if (physics_ != nullptr) {
        physics_->RefreshBody(*this);
    }
}

void Rigidbody::OnEnable() {
    // In a world without physics the body stays unregistered, and physics_ remains null.
    if (PhysicsWorld* physics = PhysicsWorld::Of(Object().GetWorld())) {
        physics->AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (physics_ != nullptr) {
        physics_->RemoveBody(*this);
    }
}

}  // namespace engine
