#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class BodyBuilder;
class BulletScene;
class Collider;
class MovedTransforms;
class PhysicsRoster;
class Rigidbody;
class TriggerTracker;
class World;
struct ColliderSlot;

// The physics of one World, on Bullet. Make one after its World and destroy it before; at
// construction it takes in the colliders and bodies already live, and later ones register
// themselves when enabled.
//
// Every fixed step, in the world's PhysicsSimulation phase (after the fixed updates):
// 1. colliders and bodies are synchronised from their transforms: static colliders, triggers
//    and kinematic bodies move to their transforms, a dynamic body whose transform was moved
//    since the last step is teleported there; changed shapes, layers, trigger flags and
//    parents take effect. Only the slots whose transforms were changed (the world watches
//    them), or which were changed themselves, are looked at: the rest are as they were;
// 2. Bullet advances by the fixed step, in one step (the same inputs give the same run);
// 3. dynamic bodies' poses are written back to their transforms;
// 4. trigger notifications are delivered.
//
// Triggers. Every pair of a trigger with another collider (a trigger too) whose layers meet
// in the collision matrix, whose shapes truly overlap (not only their bounds), and which do
// not belong to the same Rigidbody, touches. After each step:
// - OnTriggerExit for pairs that stopped touching, then OnTriggerEnter for pairs that started,
//   then OnTriggerStay for pairs that touched on the previous step too; each in a fixed order
//   (pairs by their colliders' registration, and within a pair the side registered first is
//   told first). So a pair gets Enter on its first step and Stay from the next; Stay comes
//   once per step per pair, with Clock::DeltaTime() the fixed step.
// - Each side hears of the other: every active and enabled component of the collider's object,
//   and then, for a collider attached to a Rigidbody on an ancestor object, of that object
//   too, receives the call with the other collider.
// - A collider switched off while it touches (disabled, its object deactivated or destroyed)
//   ends its pairs at once: the other sides get OnTriggerExit there and then, inside the call
//   that switched it off (for destruction, at the end of the frame when the object goes), in
//   that call's frame time; its own side gets nothing. Switched on again, it is a new
//   collider: Enter at the next step. An object destroyed but not yet gone hears nothing
//   more, while the other sides still get Stay until it goes.
// - Callbacks may deactivate, destroy, move, enable and disable anything: the touching pairs
//   are collected before any call, and each call first checks that both colliders are still
//   in. What a callback changes takes effect at the next step.
// Trigger objects on a dynamic body follow its transform, so they lag the body by one step.
//
// Solid contacts: dynamic bodies collide with static colliders, kinematic bodies and each
// other when their layers meet. A dynamic body whose solid colliders sit on several layers
// meets what any of them meets. A static collider moved by its transform pushes bodies out of
// its way; a kinematic body moved by its transform also hands them its velocity. Bodies at
// rest fall asleep and cost little until something moves them.
//
// Main thread only, like the World.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world, CollisionMatrix matrix = CollisionMatrix());
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of `world`, or null when it has none.
    static PhysicsWorld* Of(const World* world);
    // The physics of World::Current(), or null.
    static PhysicsWorld* Current();

    World& GetWorld() const { return world_; }

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    const CollisionMatrix& Matrix() const { return matrix_; }
    // Takes effect at the next step, for every collider.
    void SetCollisionMatrix(CollisionMatrix matrix);

    // Whether two colliders touched at the last step (the pairs that got Enter or Stay).
    bool Touching(const Collider& a, const Collider& b) const;
    std::size_t ColliderCount() const;
    // The registered colliders (enabled, on active objects), in slot order.
    std::vector<Collider*> Colliders() const;
    std::size_t BodyCount() const;

    // The first inconsistency in the slot tables (PhysicsRoster::Validate), between the slots
    // and the components registered in them, in the poses the step kept for colliders whose
    // transforms it saw unchanged, in a moved collider the next step would not be told of, or in
    // the touching trigger pairs; empty when there is none. With Validation enabled it runs after
    // every step, and a failure goes to Validation::Report.
    std::string Validate() const;

private:
    // Lets tests break the tables on purpose, to show that Validate notices.
    friend class PhysicsWorldTestAccess;
    friend class Collider;
    friend class Rigidbody;

    // Registration, from the components' enable and disable hooks.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider, bool notify);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void RefreshBody(Rigidbody& rigidbody);
    // A kinematic body woken from outside the step, which puts it to sleep again once it rests.
    void BodyWoken(int slot);
    void TakeInLiveComponents();

    // The step.
    void Simulate(float step);
    // The slots a step looks at: those whose transforms were told of a change, marked ones,
    // static solids that moved at the last step and kinematic bodies that may be awake; every
    // slot after MarkAllDirty. Each list is in slot order, as the Bullet objects are built in it.
    void GatherColliders();
    void GatherBodies();
    // `slots` (what the transforms told), with the marked and the kept ones, sorted and unique;
    // every one of `count` slots on a full scan. Empties `marked` and `kept`.
    void Gather(std::vector<int>& slots, int count, std::vector<int>& marked, std::vector<int>& kept);
    void SyncColliders();
    void SyncCollider(int slot, std::uint64_t now);
    void RebuildCollider(int slot);
    void SetMoving(ColliderSlot& collider, bool moving);
    void ReleaseColliderObject(ColliderSlot& collider);
    void SyncBodies();
    void SyncBody(int slot);
    // Keeps a kinematic body among those the next step looks at while it may be awake.
    void NoteWaking(int slot);
    static void RestKinematic(btRigidBody& body);
    void SortWriteOrder();
    // Puts a dynamic body just built or switched at its place in the write order, or moves it there;
    // a kinematic one leaves it.
    void TakeWriteOrderPlace(int slot);
    void LeaveWriteOrder(int slot);
    void WriteBack();
    int FindBodyFor(const Collider& collider) const;
    void MarkAllDirty();
    std::string CheckKeptPoses() const;

    World& world_;
    int hookId_ = 0;
    CollisionMatrix matrix_;
    std::unique_ptr<BulletScene> scene_;
    std::unique_ptr<PhysicsRoster> roster_;
    std::unique_ptr<BodyBuilder> bodies_;
    std::unique_ptr<TriggerTracker> triggers_;
    std::unique_ptr<MovedTransforms> moved_;
    bool fullScan_ = true;  // the next step looks at every slot
    // The slots the current step looks at.
    std::vector<int> colliderCandidates_;
    std::vector<int> bodyCandidates_;
    // Static solids that moved at the last step, to be told they stopped.
    std::vector<int> movingSolids_;
    // Kinematic bodies that may be awake: the next step puts them to sleep once they rest.
    std::vector<int> wakingKinematic_;
    // (depth, slot) of every dynamic body, in order: parents are written back before children.
    std::vector<std::pair<int, int>> writeOrder_;
    bool writeOrderStale_ = true;  // to be sorted from the slots at the next step
    // Shapes replaced while a body's compound still held them, freed once bodies are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
};

}  // namespace engine
