#pragma once
#include "engine/core/Math.h"

namespace engine {

class BulletScene;
class CollisionMatrix;
class PhysicsRoster;
struct BodySlot;
struct WorldPose;

// Builds and keeps up the Bullet rigid body of each registered Rigidbody: its shape from its
// solid colliders, its mass, drag, gravity, frozen axes and kinematic mode.
class BodyBuilder {
public:
    BodyBuilder(PhysicsRoster& roster, BulletScene& scene, float step);

    Vec3 Gravity() const { return gravity_; }
    // For every body (the world's own gravity is the caller's to set); wakes dynamic bodies.
    void SetGravity(Vec3 gravity);
    // Drag is converted for the physics step; a new step converts it again.
    // Whether the step changed (every body is set up again, kinematic ones awake).
    bool SetStep(float step);

    // (Re)makes the body's shape from the solid colliders attached to it and (re)adds it,
    // placed at `pose` (its object's pose).
    void Rebuild(int slot, const WorldPose& pose, const CollisionMatrix& matrix);
    // Takes over the component's settings; a kinematic switch re-adds the body.
    void Refresh(int slot);
    // Out of the Bullet world with an empty shape until the next rebuild, because a collider
    // shape it uses is going away.
    void Park(int slot);
    // Out of the Bullet world for good; the component keeps its velocity.
    void Release(int slot);

private:
    void ApplySettings(BodySlot& body);

    PhysicsRoster& roster_;
    BulletScene& scene_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float step_;
};

}  // namespace engine
