#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MovedTransforms.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsRoster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/physics/WorldPose.h"
#include "engine/services/Log.h"
#include "engine/services/Validation.h"

namespace engine {

namespace {

// Relative placements closer than this count as unchanged (they are recomputed from two
// world poses, so rounding differs from step to step).
constexpr float kPlacementTolerance = 1e-4f;

std::vector<PhysicsWorld*>& LiveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

Vec3 ShapeOrigin(const WorldPose& pose, Vec3 center) {
    return pose.position + pose.rotation * (center * pose.scale);
}

bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kPlacementTolerance)));
}
bool Near(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - kPlacementTolerance * kPlacementTolerance;
}

// NaN and negative sizes read as 0; returns whether anything had to change.
bool Sanitize(ColliderShape& shape) {
    bool changed = false;
    auto fix = [&changed](float& v) {
        if (!(v >= 0.0f) || !std::isfinite(v)) {
            v = 0.0f;
            changed = true;
        }
    };
    fix(shape.halfExtents.x);
    fix(shape.halfExtents.y);
    fix(shape.halfExtents.z);
    fix(shape.radius);
    fix(shape.height);
    if (shape.axis < 0 || shape.axis > 2) {
        shape.axis = 1;
        changed = true;
    }
    return changed;
}

bool Sanitize(Vec3& v) {
    bool changed = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(v[axis])) {
            v[axis] = 0.0f;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

// ---- Construction and lookup -------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, CollisionMatrix matrix)
    : world_(world),
      matrix_(std::move(matrix)),
      scene_(std::make_unique<BulletScene>()),
      roster_(std::make_unique<PhysicsRoster>()),
      bodies_(std::make_unique<BodyBuilder>(*roster_, *scene_, world.GetClock().FixedDeltaTime())),
      triggers_(std::make_unique<TriggerTracker>(*roster_)),
      moved_(std::make_unique<MovedTransforms>()) {
    if (Of(&world) != nullptr) {
        throw std::logic_error("this World already has a PhysicsWorld");
    }
    LiveWorlds().push_back(this);
    SetGravity(Vec3(0.0f, -9.81f, 0.0f));
    hookId_ = world_.AddPhaseHook(FramePhase::PhysicsSimulation, [this](float step) { Simulate(step); });
    TakeInLiveComponents();
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHook(hookId_);
    std::erase(LiveWorlds(), this);
    for (int slot = 0; slot < roster_->BodySlots(); ++slot) {
        if (Rigidbody* rb = roster_->BodyAt(slot).rigidbody) {
            bodies_->Release(slot);
            rb->physics_ = nullptr;
            rb->slot_ = -1;
        }
    }
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        ColliderSlot& c = roster_->ColliderAt(slot);
        ReleaseColliderObject(c);
        if (c.collider != nullptr) {
            c.collider->physics_ = nullptr;
            c.collider->slot_ = -1;
        }
    }
    roster_->Clear();
    writeOrder_.clear();
}

PhysicsWorld* PhysicsWorld::Of(const World* world) {
    for (PhysicsWorld* physics : LiveWorlds()) {
        if (&physics->world_ == world) {
            return physics;
        }
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return Of(World::Current());
}

void PhysicsWorld::TakeInLiveComponents() {
    for (SceneObject* object : world_.AllObjects(false)) {
        for (const auto& component : object->Components()) {
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* body = dynamic_cast<Rigidbody*>(component.get())) {
                AddBody(*body);
            } else if (auto* collider = dynamic_cast<Collider*>(component.get())) {
                AddCollider(*collider);
            }
        }
    }
}

Vec3 PhysicsWorld::Gravity() const {
    return bodies_->Gravity();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    scene_->Dynamics().setGravity(ToBullet(gravity));
    bodies_->SetGravity(gravity);
}

void PhysicsWorld::SetCollisionMatrix(CollisionMatrix matrix) {
    matrix_ = std::move(matrix);
    MarkAllDirty();
}

void PhysicsWorld::MarkAllDirty() {
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        roster_->MarkColliderDirty(slot);
    }
    for (int slot = 0; slot < roster_->BodySlots(); ++slot) {
        roster_->MarkBodyDirty(slot);
    }
    fullScan_ = true;
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    if (a.physics_ != this || b.physics_ != this) {
        return false;
    }
    return triggers_->Touching(roster_->ColliderAt(a.slot_).id, roster_->ColliderAt(b.slot_).id);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return roster_->ColliderCount();
}

std::vector<Collider*> PhysicsWorld::Colliders() const {
    std::vector<Collider*> colliders;
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        if (Collider* collider = roster_->ColliderAt(slot).collider) {
            colliders.push_back(collider);
        }
    }
    return colliders;
}

std::size_t PhysicsWorld::BodyCount() const {
    return roster_->BodyCount();
}

std::string PhysicsWorld::Validate() const {
    if (std::string problem = roster_->Validate(); !problem.empty()) {
        return problem;
    }
    // Pointers are compared with the world's components before they are followed: the slots'
    // components, sorted, are looked up for every component of the world (no set of them all,
    // which this check, run after every step in the tests, would build thousands of times).
    std::vector<const Component*> held;
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        held.push_back(roster_->ColliderAt(slot).collider);
    }
    for (int slot = 0; slot < roster_->BodySlots(); ++slot) {
        held.push_back(roster_->BodyAt(slot).rigidbody);
    }
    const std::less<const Component*> before;
    std::sort(held.begin(), held.end(), before);
    held.erase(std::unique(held.begin(), held.end()), held.end());
    std::vector<bool> onAnObject(held.size(), false);
    for (const SceneObject* object : world_.AllObjects()) {
        for (const auto& component : object->Components()) {
            const auto at = std::lower_bound(held.begin(), held.end(), component.get(), before);
            if (at != held.end() && *at == component.get()) {
                onAnObject[static_cast<std::size_t>(at - held.begin())] = true;
            }
        }
    }
    const auto found = [&](const Component* component) {
        const auto at = std::lower_bound(held.begin(), held.end(), component, before);
        return at != held.end() && *at == component &&
               onAnObject[static_cast<std::size_t>(at - held.begin())];
    };
    // The slot's component must point back at this world and this slot.
    const auto backReference = [&](const char* kind, int slot, const auto* component) -> std::string {
        const std::string name = "physics roster: " + std::string(kind) + " slot " + std::to_string(slot);
        if (component == nullptr) {
            return {};
        }
        if (!found(component)) {
            return name + " holds a component that is on no object of the world (dangling)";
        }
        if (component->physics_ != this || component->slot_ != slot) {
            return name + " holds " + std::string(component->TypeName()) + " on '" +
                   component->Object().Path() + "', which names slot " + std::to_string(component->slot_) +
                   (component->physics_ == this ? "" : " of another physics world");
        }
        return {};
    };
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        if (std::string problem = backReference("collider", slot, roster_->ColliderAt(slot).collider);
            !problem.empty()) {
            return problem;
        }
    }
    for (int slot = 0; slot < roster_->BodySlots(); ++slot) {
        if (std::string problem = backReference("body", slot, roster_->BodyAt(slot).rigidbody);
            !problem.empty()) {
            return problem;
        }
    }
    if (std::string problem = CheckKeptPoses(); !problem.empty()) {
        return problem;
    }
    return triggers_->Validate();
}

std::string PhysicsWorld::CheckKeptPoses() const {
    // The step reuses the pose of a collider whose chain has no newer stamp; recomputed, it must
    // be the same, or some transform change took no stamp and the collider was left behind.
    for (int slot = 0; slot < roster_->ColliderSlots(); ++slot) {
        const ColliderSlot& c = roster_->ColliderAt(slot);
        if (c.collider == nullptr || c.dirty) {
            continue;
        }
        if (c.collider->GetTransform().ChangedSince(c.poseStamp)) {
            // The next step looks only at the slots it has been told of.
            if (!moved_->Told(c.collider->GetTransform())) {
                return "physics roster: collider slot " + std::to_string(slot) + " on '" +
                       c.collider->Object().Path() +
                       "' has moved since the last step, but the step was not told and would not look at it";
            }
            continue;
        }
        const WorldPose pose = WorldPose::Of(c.collider->GetTransform());
        if (!pose.SamePlacement(c.pose) || pose.scale != c.pose.scale || pose.chain != c.pose.chain) {
            return "physics roster: collider slot " + std::to_string(slot) + " on '" +
                   c.collider->Object().Path() +
                   "' keeps the pose of the last step, but its transform, unchanged since by its "
                   "stamps, now gives another one";
        }
    }
    return {};
}

// ---- Registration ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physics_ == this) {
        return;
    }
    collider.slot_ = roster_->AddCollider(collider);
    roster_->ColliderAt(collider.slot_).transform = &collider.GetTransform();
    moved_->AddCollider(collider.GetTransform(), collider.slot_);
    collider.physics_ = this;
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool notify) {
    if (collider.physics_ != this) {
        return;
    }
    const int slot = collider.slot_;
    ColliderSlot& s = roster_->ColliderAt(slot);
    const std::uint32_t id = s.id;
    ReleaseColliderObject(s);
    if (s.shapeOwner >= 0) {
        // Its shape is part of a body: take the body out until the next step rebuilds it.
        bodies_->Park(s.shapeOwner);
    }
    moved_->RemoveCollider(*s.transform, slot);
    roster_->FreeCollider(slot);
    collider.physics_ = nullptr;
    collider.slot_ = -1;
    // Last, as it calls out: the other sides hear of it while the collider still exists.
    triggers_->EndPairsOf(collider, id, notify);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.physics_ == this) {
        return;
    }
    rigidbody.slot_ = roster_->AddBody(rigidbody);
    moved_->AddBody(rigidbody.GetTransform(), rigidbody.slot_);
    rigidbody.physics_ = this;
    // It takes its place in the write order once built, at the next step.
    // Colliders below it may belong to it now.
    for (Collider* collider : rigidbody.Object().GetComponentsInChildren<Collider>()) {
        if (collider->physics_ == this) {
            roster_->MarkColliderDirty(collider->slot_);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    if (rigidbody.physics_ != this) {
        return;
    }
    const int slot = rigidbody.slot_;
    bodies_->Release(slot);
    for (int i = 0; i < roster_->ColliderSlots(); ++i) {
        ColliderSlot& c = roster_->ColliderAt(i);
        if (c.body == slot) {
            c.body = -1;
            roster_->MarkColliderDirty(i);
        }
    }
    LeaveWriteOrder(slot);
    moved_->RemoveBody(rigidbody.GetTransform(), slot);
    roster_->FreeBody(slot);
    rigidbody.physics_ = nullptr;
    rigidbody.slot_ = -1;
}

void PhysicsWorld::RefreshBody(Rigidbody& rigidbody) {
    if (rigidbody.physics_ == this) {
        bodies_->Refresh(rigidbody.slot_);
        if (!writeOrderStale_) {
            TakeWriteOrderPlace(rigidbody.slot_);  // in or out, as it switched
        }
        BodyWoken(rigidbody.slot_);
    }
}

void PhysicsWorld::BodyWoken(int slot) {
    wakingKinematic_.push_back(slot);
}

// ---- The step ----------------------------------------------------------------------------

void PhysicsWorld::Simulate(float step) {
    if (bodies_->SetStep(step)) {
        fullScan_ = true;  // every kinematic body is awake again
    }
    SyncColliders();
    SyncBodies();
    // The kinematic bodies the sync left awake: the dynamics world need not search for them.
    for (const int slot : wakingKinematic_) {
        scene_->Woken(*roster_->BodyAt(slot).body);
    }
    scene_->Step(step);
    WriteBack();
    triggers_->Collect(scene_->Dispatcher(), matrix_);
    triggers_->Deliver();
    if (Validation::Enabled()) {
        Validation::Report(Validate());
    }
}

void PhysicsWorld::GatherColliders() {
    colliderCandidates_.clear();
    bodyCandidates_.clear();
    moved_->Take(colliderCandidates_, bodyCandidates_);
    Gather(colliderCandidates_, roster_->ColliderSlots(), roster_->MarkedColliders(), movingSolids_);
}

void PhysicsWorld::Gather(std::vector<int>& slots, int count, std::vector<int>& marked,
                          std::vector<int>& kept) {
    if (fullScan_) {
        slots.clear();
        for (int i = 0; i < count; ++i) {
            slots.push_back(i);
        }
    } else {
        slots.insert(slots.end(), marked.begin(), marked.end());
        slots.insert(slots.end(), kept.begin(), kept.end());
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    }
    marked.clear();
    kept.clear();
}

void PhysicsWorld::SyncColliders() {
    GatherColliders();
    const std::uint64_t now = Transform::LatestStamp();
    for (const int i : colliderCandidates_) {
        if (i >= roster_->ColliderSlots()) {
            continue;  // freed and not reused since it was noted
        }
        SyncCollider(i, now);
        const ColliderSlot& s = roster_->ColliderAt(i);
        if (s.collider != nullptr && s.object != nullptr && !s.trigger && s.moving) {
            movingSolids_.push_back(i);
        }
    }
}

void PhysicsWorld::SyncCollider(int i, std::uint64_t now) {
    ColliderSlot& s = roster_->ColliderAt(i);
    if (s.collider == nullptr) {
        return;
    }
    Collider& c = *s.collider;
    const Transform& transform = *s.transform;
    // Most colliders never move: when nothing up their chain has changed, neither has the pose.
    const bool stayed = !s.dirty && !transform.ChangedSince(s.poseStamp);
    // Nor, with no setter called and the layer kept, has anything else the step reads: only a
    // static solid that moved at the last step still has to be told it stopped.
    if (stayed && c.ShapeVersion() == s.shapeVersion && c.Object().Layer() == s.layer &&
        (s.trigger || !s.moving || s.object == nullptr)) {
        s.poseStamp = now;
        return;
    }
    s.shapeVersion = c.ShapeVersion();
    WorldPose fresh;
    if (!stayed) {
        fresh = WorldPose::Of(transform);
    }
    const WorldPose& pose = stayed ? s.pose : fresh;
    s.poseStamp = now;
    ColliderShape shape = c.WorldShape(pose.scale);
    Vec3 center = c.Center();
    if ((Sanitize(shape) | Sanitize(center)) && !s.reportedShape) {
        s.reportedShape = true;
        Log::Warning(
            std::string(c.TypeName()) + " on '" + c.Object().Path() +
            "': a size, radius, height or centre is negative or not a number, or the axis is not X, Y "
            "or Z; using 0 (Y for the axis)");
    }
    const bool trigger = c.IsTrigger();
    const int layer = c.Object().Layer();
    if (pose.chain != s.chain || shape != s.shape || trigger != s.trigger || layer != s.layer) {
        s.dirty = true;
    }
    const bool moved = (!stayed && !pose.SamePlacement(s.pose)) || center != s.center;
    if (!stayed) {
        s.pose = fresh;
    }
    if (s.dirty) {
        s.shape = shape;
        s.trigger = trigger;
        s.layer = layer;
        s.center = center;
        s.chain = pose.chain;
        RebuildCollider(i);
        return;
    }
    if (s.object != nullptr) {
        if (moved) {
            s.center = center;
            s.object->setWorldTransform(ToBullet(ShapeOrigin(pose, center), pose.rotation));
        }
        if (!s.trigger && moved != s.moving) {
            SetMoving(s, moved);
        }
        return;
    }
    // Part of a body: a new centre, or a child object moved within the body, reshapes it.
    if (center != s.center) {
        s.center = center;
        roster_->MarkBodyDirty(s.shapeOwner >= 0 ? s.shapeOwner : s.body);
    } else if (s.shapeOwner >= 0 && !stayed) {
        // The body is on the collider's chain: a collider that stayed did not move in it.
        const BodySlot& b = roster_->BodyAt(s.shapeOwner);
        if (&b.rigidbody->Object() != &c.Object()) {
            const WorldPose bodyPose = WorldPose::Of(b.rigidbody->GetTransform());
            const Quat inverse = glm::inverse(bodyPose.rotation);
            if (!Near(inverse * (pose.position - bodyPose.position), s.relativePosition) ||
                !Near(inverse * pose.rotation, s.relativeRotation)) {
                roster_->MarkBodyDirty(s.shapeOwner);
            }
        }
    }
}

void PhysicsWorld::RebuildCollider(int slot) {
    ColliderSlot& s = roster_->ColliderAt(slot);
    ReleaseColliderObject(s);
    const int body = FindBodyFor(*s.collider);
    if (body != s.body) {
        roster_->MarkBodyDirty(s.body);
        s.body = body;
        s.bodyId = body >= 0 ? roster_->BodyAt(body).id : 0;
    }
    if (s.shapeOwner >= 0) {
        // The owner's compound still points at the old shape until the owner is rebuilt.
        roster_->MarkBodyDirty(s.shapeOwner);
        retiredShapes_.push_back(std::move(s.bulletShape));
    }
    s.bulletShape = ShapeBuilder::Build(s.shape);
    s.dirty = false;
    if (!s.trigger && s.body >= 0) {
        roster_->MarkBodyDirty(s.body);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.bulletShape.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // A trigger stays awake, so it still sees bodies that have gone to sleep. A static solid
    // sleeps, so sleeping bodies lying on it cost nothing, except while it is moved (placing
    // it counts), when it wakes what it touches.
    object->forceActivationState(DISABLE_DEACTIVATION);
    object->setWorldTransform(ToBullet(ShapeOrigin(s.pose, s.center), s.pose.rotation));
    object->setUserIndex(slot);
    object->setUserIndex2(s.trigger ? PairFilter::kTrigger : 0);
    object->setUserIndex3(s.trigger ? s.body : -1);
    scene_->Add(*object, PairFilter::GroupOf(s.layer), static_cast<int>(matrix_.MaskOf(s.layer)));
    s.object = std::move(object);
    if (!s.trigger) {
        SetMoving(s, true);
    }
}

void PhysicsWorld::SetMoving(ColliderSlot& collider, bool moving) {
    // While it moves, Bullet treats it as kinematic: it is awake and wakes the bodies it touches.
    btCollisionObject& object = *collider.object;
    const int flags = object.getCollisionFlags() &
                      ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    object.setCollisionFlags(
        flags | (moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    object.forceActivationState(moving ? ACTIVE_TAG : ISLAND_SLEEPING);
    collider.moving = moving;
}

void PhysicsWorld::ReleaseColliderObject(ColliderSlot& collider) {
    if (collider.object != nullptr) {
        if (BulletScene::Contains(*collider.object)) {
            scene_->Remove(*collider.object);
        }
        collider.object.reset();
    }
}

void PhysicsWorld::GatherBodies() {
    Gather(bodyCandidates_, roster_->BodySlots(), roster_->MarkedBodies(), wakingKinematic_);
    fullScan_ = false;
}

void PhysicsWorld::SyncBodies() {
    GatherBodies();
    for (const int i : bodyCandidates_) {
        if (i < roster_->BodySlots()) {
            SyncBody(i);
        }
    }
    retiredShapes_.clear();
    if (writeOrderStale_) {
        SortWriteOrder();
    }
}

void PhysicsWorld::SyncBody(int i) {
    BodySlot& b = roster_->BodyAt(i);
    if (b.rigidbody == nullptr) {
        return;
    }
    // A body made of the collider on its own object was walked to with that collider; the
    // same registration is on the same object.
    const ColliderSlot* own = b.direct ? &roster_->ColliderAt(b.directSlot) : nullptr;
    const bool reuse = own != nullptr && own->collider != nullptr && own->id == b.directId;
    const WorldPose pose = reuse ? own->pose : WorldPose::Of(b.rigidbody->GetTransform());
    if (b.direct && pose.scale != b.synced.scale) {
        b.dirty = true;  // the centre offset scales with the object
    }
    if (b.dirty) {
        bodies_->Rebuild(i, pose, matrix_);
        if (!writeOrderStale_) {
            TakeWriteOrderPlace(i);
        }
        NoteWaking(i);
        return;
    }
    if (pose.SamePlacement(b.synced)) {
        if (b.kinematic) {
            RestKinematic(*b.body);
            NoteWaking(i);
        }
        return;
    }
    // Moved by its transform: kinematic bodies get there with the velocity of the move,
    // dynamic ones are teleported and keep their velocity.
    const btTransform placed = ToBullet(pose.position + pose.rotation * b.offset, pose.rotation);
    b.body->setWorldTransform(placed);
    if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(placed);
        b.body->activate(true);
        b.asleep = false;
    } else {
        if (b.body->getActivationState() == ISLAND_SLEEPING) {
            // Awake for the step, which hands it the velocity of the move from where it rested.
            b.body->forceActivationState(DISABLE_DEACTIVATION);
        }
        NoteWaking(i);
    }
    b.synced = pose;
}

void PhysicsWorld::NoteWaking(int slot) {
    // Only the physics world wakes a kinematic body (Bullet's own wake-ups pass kinematic ones
    // by), so one found asleep stays so until the world moves, rebuilds or wakes it.
    const BodySlot& b = roster_->BodyAt(slot);
    if (b.kinematic && b.body != nullptr && b.body->getActivationState() != ISLAND_SLEEPING) {
        wakingKinematic_.push_back(slot);
    }
}

void PhysicsWorld::RestKinematic(btRigidBody& body) {
    // A kinematic body that stood still for a whole step has no velocity left to hand on: asleep,
    // Bullet leaves its bounds and velocity alone, and awake bodies and triggers still meet it.
    if (body.getActivationState() != ISLAND_SLEEPING && body.getLinearVelocity().isZero() &&
        body.getAngularVelocity().isZero()) {
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::SortWriteOrder() {
    writeOrder_.clear();
    for (int i = 0; i < roster_->BodySlots(); ++i) {
        BodySlot& b = roster_->BodyAt(i);
        b.orderedDepth = -1;
        if (b.rigidbody != nullptr && !b.kinematic) {
            writeOrder_.emplace_back(b.depth, i);
            b.orderedDepth = b.depth;
        }
    }
    std::sort(writeOrder_.begin(), writeOrder_.end());
    writeOrderStale_ = false;
}

void PhysicsWorld::TakeWriteOrderPlace(int slot) {
    BodySlot& b = roster_->BodyAt(slot);
    if (b.kinematic) {
        LeaveWriteOrder(slot);  // nothing to write back
        return;
    }
    if (b.orderedDepth == b.depth) {
        return;
    }
    LeaveWriteOrder(slot);
    const std::pair<int, int> key{b.depth, slot};
    writeOrder_.insert(std::lower_bound(writeOrder_.begin(), writeOrder_.end(), key), key);
    b.orderedDepth = b.depth;
}

void PhysicsWorld::LeaveWriteOrder(int slot) {
    BodySlot& b = roster_->BodyAt(slot);
    if (b.orderedDepth < 0) {
        return;
    }
    const std::pair<int, int> key{b.orderedDepth, slot};
    const auto at = std::lower_bound(writeOrder_.begin(), writeOrder_.end(), key);
    if (at != writeOrder_.end() && *at == key) {
        writeOrder_.erase(at);
    }
    b.orderedDepth = -1;
}

void PhysicsWorld::WriteBack() {
    for (const auto& [depth, slot] : writeOrder_) {
        BodySlot& b = roster_->BodyAt(slot);
        if (b.rigidbody == nullptr || b.body == nullptr || b.kinematic || !BulletScene::Contains(*b.body)) {
            continue;
        }
        // One more write on the step it falls asleep, then none until it wakes.
        const bool awake = b.body->isActive();
        if (!awake && b.asleep) {
            continue;
        }
        b.asleep = !awake;
        const btTransform& placed = b.body->getWorldTransform();
        const Quat rotation = FromBullet(placed.getRotation());
        const Vec3 position = FromBullet(placed.getOrigin()) - rotation * b.offset;
        Transform& transform = b.rigidbody->GetTransform();
        transform.SetPositionAndRotation(position, rotation);
        b.synced = WorldPose::Of(transform);
    }
}

int PhysicsWorld::FindBodyFor(const Collider& collider) const {
    for (const SceneObject* o = &collider.Object(); o != nullptr; o = o->ParentObject()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->physics_ == this) {
                return body->slot_;
            }
        }
    }
    return -1;
}

}  // namespace engine
