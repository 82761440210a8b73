#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

// A body moved by the physics: it carries the solid colliders on its object and on descendants
// that have no Rigidbody of their own (its attached colliders).
//
// - Dynamic (not kinematic): gravity, forces and contacts move it; after every physics step
//   its pose is written back to its transform. Setting the transform between steps moves
//   (teleports) the body there, keeping its velocity.
// - Kinematic: it follows its transform every step and pushes dynamic bodies aside; forces
//   are ignored. Velocity() reads what was last set (0 after switching to kinematic), and a
//   velocity set while kinematic is the one the body starts with when it turns dynamic again.
// - Drag and angular drag slow the body by 1 / (1 + drag * step) each step.
// - Friction is combined with the other body's by product (a static collider counts 0.5), so a
//   body with friction 0 slides freely: a character that sets its own velocity keeps it.
// - Frozen rotation axes (world axes) do not turn; frozen position axes do not move.
// - A body with a single solid collider on its own object turns about that collider's centre;
//   with several, about its object's origin.
// Settings take effect at once when the body is simulated; the body joins the simulation at
// the next physics step after it is enabled, with the velocity and forces given until then.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void Describe(TypeBuilder<Rigidbody>& t);

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    // A mass that is not a positive number is logged and replaced by kMinMass.
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float Friction() const { return friction_; }
    // A negative or non-finite friction is logged and replaced by 0.
    void SetFriction(float friction);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    // Metres per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Axis 0 x, 1 y, 2 z.
    bool FreezesRotation(int axis) const;
    void SetFreezeRotation(bool x, bool y, bool z);
    bool FreezesPosition(int axis) const;
    void SetFreezePosition(bool x, bool y, bool z);

    // A body at rest for a while sleeps (costs nothing) until something touches or moves it.
    bool IsSleeping() const;
    void WakeUp();

    PhysicsWorld* Physics() const { return physics_; }

    static constexpr float kMinMass = 1e-4f;

private:
    friend class BodyBuilder;
    friend class PhysicsWorld;

    void OnEnable() final;
    void OnDisable() final;
    void Refresh();
    float EffectiveMass() const;
    void ReportBadValue(const char* what, float value, float used) const;
    bool Simulated() const { return body_ != nullptr && !isKinematic_; }
    Vec3 LinearFactor() const;
    Vec3 AngularFactor() const;

    // Authored.
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float friction_ = 0.5f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotationX_ = false;
    bool freezeRotationY_ = false;
    bool freezeRotationZ_ = false;
    bool freezePositionX_ = false;
    bool freezePositionY_ = false;
    bool freezePositionZ_ = false;

    // Run time: the state kept while the body is not simulated.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 pendingForce_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    btRigidBody* body_ = nullptr;
};

}  // namespace engine
