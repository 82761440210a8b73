/*
 * Aims and fires a tower at the non-player colliders in its range, and lands each hit by time
 * instead of by contact. ReassignVals has to supply a level above 0 first, since LookAt and Attack
 * do nothing at level 0. After that the trigger callbacks pick target_, run the timer and call
 * both. Attack takes a projectile from ChooseAmmo and passes it to ThrowAmmo, which starts the
 * flight and the Damage routine; that routine ends in AmmoReturn. The model parts, the interval
 * and the pool in use all follow from the level.
 */
#include "game/defence/RangedTowerAttack.h"

#include <algorithm>
#include <string>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/services/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/defence/Enemy.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

namespace {
const char* const kPlayerTag = "Player";
const char* const kAttackState = "Attack";
const char* const kAmmoFolder = "Ammo Prefabs/";
// The bow lies on its back in its model.
const engine::Vec3 kArrowAimCorrection{-90.0f, 0.0f, 0.0f};

// Normalised linear interpolation along the shorter way.
engine::Quat Nlerp(engine::Quat from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation, but blending across a negative dot
    // product would turn the long way round. Flipping one end turns a dot of -0.9 into 0.9.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    // A weighted sum of two different unit quaternions is shorter than 1, so it is normalised to
    // be a rotation again.
    return glm::normalize(from * (1.0f - t) + to * t);
}

// The effect is optional: an object without a particle system is passed over.
void PlayEffect(const engine::SceneObject& object) {
    if (auto* effect = object.GetComponent<engine::ParticleSystem>()) {
        effect->Play();
    }
}
}  // namespace

void RangedTowerAttack::Describe(engine::TypeBuilder<RangedTowerAttack>& t) {
    t.Field("lookatConstraint", &RangedTowerAttack::lookatConstraint);
    t.Field("type", &RangedTowerAttack::type);
    t.ReadOnly<int>("level", [](const RangedTowerAttack& a) { return a.level_; });
    t.ReadOnly<float>("attackRate", [](const RangedTowerAttack& a) { return a.attackRate_; });
}

// The kind is corrected before it is used further: one without a name gives no prefab path for
// CreateAmmoPool, and one outside the enum matches no case in FindParts, which would leave the
// tower without parts.
void RangedTowerAttack::OnCreate() {
    if (*AmmoTypeName(type) == '\0') {
        engine::Log::Error("tower '" + Object().Path() + "': unknown kind " +
                           std::to_string(static_cast<int>(type)) + "; it shoots as Electrics");
        type = AmmoType::Electrics;
    }
    EnsureAmmoParent();
}

void RangedTowerAttack::OnEnable() {
    // Switching the tower off stopped the hits of the shots then in flight; their projectiles come
    // back now instead of hanging where they stopped.
    if (parent_ == nullptr) {
        return;
    }
    // The active projectiles are gathered before any is returned, so the walk over the children
    // does not depend on what returning does to them.
    std::vector<engine::SceneObject*> stranded;
    for (std::size_t i = 0; i < parent_->ChildCount(); ++i) {
        engine::SceneObject& ammo = parent_->GetChild(i)->Object();
        if (ammo.ActiveSelf()) {
            stranded.push_back(&ammo);
        }
    }
    for (engine::SceneObject* ammo : stranded) {
        AmmoReturn(*ammo);
    }
}

// Makes the holder on first use, so CreateAmmoPool gets one even if a level is handed over before
// OnCreate has run. Later calls give the same transform.
engine::Transform& RangedTowerAttack::EnsureAmmoParent() {
    if (parent_ == nullptr) {
        // Made at the world origin and kept there under the tower, so that projectiles, placed by
        // world position, keep their own size whatever the tower's pose.
        parent_ = &Object().GetWorld()->CreateObject("Ammo Parent").GetTransform();
        parent_->SetParent(&GetTransform(), true);
    }
    return *parent_;
}

// Child 1 of the slot holds the skins. Level 2 resolves to path 1/2, while level 0 goes one step
// deeper, to 1/0/0.
engine::SceneObject* RangedTowerAttack::LevelModel() const {
    const char* purpose = "tower's level model";
    return level_ == 0 ? ChildLookup::At(Object(), {1, 0, 0}, purpose)
                       : ChildLookup::At(Object(), {1, level_}, purpose);
}

void RangedTowerAttack::FindParts(engine::SceneObject& model) {
    const char* turning = "tower's turning part";
    const char* muzzle = "tower's muzzle point";
    engine::SceneObject* turner = nullptr;
    engine::SceneObject* mouth = nullptr;
    switch (type) {
        case AmmoType::Electrics:
        case AmmoType::Magic:
            turner = ChildLookup::At(model, {0}, turning);
            mouth = turner;
            break;
        case AmmoType::CannonBall:
            turner = ChildLookup::At(model, {0}, turning);
            mouth = ChildLookup::At(model, {0, 0}, muzzle);
            break;
        case AmmoType::Arrow:
            turner = ChildLookup::At(model, {1, 0}, turning);
            mouth = ChildLookup::At(model, {1, 0, 1}, muzzle);
            break;
        case AmmoType::Fire:
            // The fire tower's model names no muzzle: its shots leave from the turning head.
            turner = ChildLookup::At(model, {0}, turning);
            mouth = turner;
            break;
        case AmmoType::Catapult:
            turner = ChildLookup::At(model, {0}, turning);
            mouth = ChildLookup::At(model, {2}, muzzle);
            break;
    }
    // Either part may be missing. Without a turning part LookAt does nothing and returned
    // projectiles are parked at the tower; without a muzzle, shots start at the tower itself.
    moveablePart_ = turner != nullptr ? &turner->GetTransform() : nullptr;
    ammoPlaceHolder_ = mouth != nullptr ? &mouth->GetTransform() : nullptr;
}

void RangedTowerAttack::ReassignVals(int level) {
    // The level is stored first because LevelModel reads it. The old part pointers are then
    // cleared, so that a missing model cannot leave the tower turning a part of the previous
    // level.
    level_ = level;
    levelModel_ = LevelModel();
    moveablePart_ = nullptr;
    ammoPlaceHolder_ = nullptr;
    if (levelModel_ != nullptr) {
        FindParts(*levelModel_);
    }
    // Level 1 shoots every 2.0 - 0.35 = 1.65 seconds, level 3 every 0.95.
    attackRate_ = kFirstInterval - kIntervalStep * static_cast<float>(level_);
    // Pools are made on the first call only; later levels reuse them, and Magic changes pool
    // through PoolIndex.
    if (!poolCreated_) {
        poolCreated_ = true;
        CreateAmmoPool();
    }
}

// Appends to pools_ without looking at what is there, so a second call would add further pools.
// ReassignVals guards against that with poolCreated_, ChooseAmmo by calling it only while pools_
// is empty.
void RangedTowerAttack::CreateAmmoPool() {
    engine::Transform& holder = EnsureAmmoParent();
    const std::string owner = Object().Path();
    if (type == AmmoType::Magic) {
        // The order of creation matters: PoolIndex expects "Magic0" at index 0, "Magic1" at 1 and
        // "Magic2" at 2.
        for (int n = 0; n < kMagicPools; ++n) {
            pools_.emplace_back(std::string(kAmmoFolder) + "Magic" + std::to_string(n), holder, owner);
            pools_.back().Fill(kPoolSize);
        }
        return;
    }
    pools_.emplace_back(std::string(kAmmoFolder) + AmmoTypeName(type), holder, owner);
    pools_.back().Fill(kPoolSize);
}

// For Magic, level 0 gives -1, clamped to 0; level 2 gives 1; level 5 gives 4, clamped to 2.
int RangedTowerAttack::PoolIndex() const {
    if (type != AmmoType::Magic) {
        return 0;
    }
    // Magic has pools for levels 1 to 3 only; a higher level keeps the last one.
    return std::clamp(level_ - 1, 0, kMagicPools - 1);
}

// An object can be marked destroyed while the weak reference still reaches it, so both are
// checked. Code that needs the target asks here instead of reading target_.
engine::SceneObject* RangedTowerAttack::Target() const {
    engine::SceneObject* target = target_.Get();
    return target != nullptr && !target->IsDestroyed() ? target : nullptr;
}

// Null also for a target without an Enemy component. Such a target is still aimed at and shot at,
// but without lead and without damage.
Enemy* RangedTowerAttack::EnemyOf(const engine::SceneObject* target) {
    return target != nullptr ? target->GetComponent<Enemy>() : nullptr;
}

bool RangedTowerAttack::IsPlayer(const engine::Collider& other) {
    return other.Object().CompareTag(kPlayerTag);
}

// A newcomer triggers a shot at once and restarts the interval, even when the tower keeps its old
// target.
void RangedTowerAttack::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other)) {
        return;
    }
    timerCounter_ = 0.0f;
    const engine::SceneObject* current = Target();
    if (current == nullptr) {
        target_ = &other.Object();
    } else {
        const float distance = glm::distance(current->GetTransform().Position(), GetTransform().Position());
        const Enemy* enemy = EnemyOf(current);
        // A target 3 units away gives way to the newcomer, while a living one at 1.5 units is
        // kept. A dead one gives way at any distance.
        if (distance > kKeepTargetDistance || (enemy != nullptr && enemy->isDead)) {
            target_ = &other.Object();
        }
    }
    LookAt(true);
    Attack();
}

void RangedTowerAttack::OnTriggerStay(engine::Collider& other) {
    if (IsPlayer(other)) {
        return;
    }
    // Picks a replacement after OnTriggerExit cleared the target or the target was destroyed: the
    // first collider reported from then on.
    if (Target() == nullptr) {
        target_ = &other.Object();
    }
    // Once per collider inside and physics step: two enemies fill the timer twice as fast.
    timerCounter_ += Object().GetWorld()->GetClock().DeltaTime();
    LookAt(false);
    if (timerCounter_ >= attackRate_) {
        // The timer restarts at zero and drops the excess. With one collider and steps of 0.02
        // seconds, a level 1 tower fires at about 1.66 instead of 1.65.
        timerCounter_ = 0.0f;
        Attack();
    }
}

// The target is dropped whichever non-player collider leaves, even if another one was being aimed
// at. The next OnTriggerStay chooses again from those still inside.
void RangedTowerAttack::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) {
        return;
    }
    target_ = {};
}

void RangedTowerAttack::LookAt(bool isInstant) {
    const engine::SceneObject* target = Target();
    if (!lookatConstraint || level_ == 0 || moveablePart_ == nullptr || target == nullptr) {
        return;
    }
    const engine::Vec3 direction = target->GetTransform().Position() - GetTransform().Position();
    // With the target on the tower's own position there is no direction to look in, so the part
    // keeps its rotation.
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    engine::Quat wanted = engine::LookRotation(direction);
    if (type == AmmoType::Arrow) {
        // Multiplied on the right, the correction acts in the bow's own frame, before the turn
        // towards the target.
        wanted = wanted * engine::EulerToQuat(kArrowAimCorrection);
    }
    moveablePart_->SetRotation(isInstant ? wanted : Nlerp(moveablePart_->Rotation(), wanted, kSmoothAim));
}

void RangedTowerAttack::Attack() {
    if (level_ == 0 || Target() == nullptr) {
        return;
    }
    if (levelModel_ != nullptr) {
        if (auto* animation = levelModel_->GetComponent<engine::AnimationPlayer>()) {
            animation->Play(kAttackState);
        }
    }
    engine::SceneObject& ammo = ChooseAmmo();
    const engine::Transform& muzzle = ammoPlaceHolder_ != nullptr ? *ammoPlaceHolder_ : GetTransform();
    // Placed at the muzzle while still inactive and before the trails are cleared, so no ribbon is
    // drawn from its parking place.
    ammo.GetTransform().SetPositionAndRotation(muzzle.Position(), engine::IdentityQuat());
    // A trail still holds the last flight's ribbon.
    for (auto* trail : ammo.GetComponentsInChildren<engine::TrailRenderer>(true)) {
        trail->Clear();
    }
    ammo.SetActive(true);
    if (ammoPlaceHolder_ != nullptr && ammoPlaceHolder_->ChildCount() > 0) {
        PlayEffect(ammoPlaceHolder_->GetChild(0)->Object());
    }
    ThrowAmmo(ammo);
}

engine::SceneObject& RangedTowerAttack::ChooseAmmo() {
    // Covers a shot asked for before ReassignVals made the pools. Setting poolCreated_ keeps that
    // method from making them again.
    if (pools_.empty()) {
        CreateAmmoPool();
        poolCreated_ = true;
    }
    return pools_[static_cast<std::size_t>(PoolIndex())].Take();
}

void RangedTowerAttack::ThrowAmmo(engine::SceneObject& ammo) {
    const engine::SceneObject* target = Target();
    if (target == nullptr) {
        AmmoReturn(ammo);
        return;
    }
    Enemy* enemy = EnemyOf(target);
    engine::Transform& flight = ammo.GetTransform();
    const engine::Transform& aim = target->GetTransform();
    const engine::Vec3 start = flight.Position();
    const engine::Vec3 heading = aim.Position() - start + kAimLift;
    if (glm::length(heading) > 1e-6f) {
        flight.SetRotation(engine::LookRotation(heading));
    }
    // Lead the target along its heading by its speed over the projectile's.
    const float lead = enemy != nullptr ? enemy->movementSpeed / kAmmoSpeed : 0.0f;
    const engine::Vec3 point = aim.Position() + aim.Forward() * lead + kAimLift;
    // The tween below moves at the same speed, so the wait in Damage matches the flight: 10 units
    // take 2 seconds.
    const float flightTime = glm::distance(point, start) / kAmmoSpeed;
    PlayEffect(ammo);
    engine::TweenManager::For(*Object().GetWorld())
        .Move(flight, point, kAmmoSpeed)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear);
    StartRoutine(Damage(enemy, flightTime, &ammo));
}

// Both references are weak because the enemy or the projectile may be destroyed during the wait.
// Each is looked up again afterwards, and the projectile is returned even when there is no enemy
// to hit.
engine::Routine RangedTowerAttack::Damage(engine::WeakRef<Enemy> enemy, float estTime,
                                          engine::WeakRef<engine::SceneObject> ammo) {
    if (const engine::SceneObject* projectile = ammo.Get()) {
        PlayEffect(*projectile);
    }
    co_await engine::WaitSeconds{estTime};
    Enemy* hit = enemy.Get();
    // An enemy that finished its walk is released; there is nothing left to hit.
    if (hit != nullptr && !hit->Object().IsDestroyed()) {
        hit->Damage(false);
    }
    if (engine::SceneObject* projectile = ammo.Get()) {
        AmmoReturn(*projectile);
    }
}

// Ends a flight in a fixed order: the tween is stopped first, as it would otherwise go on moving
// the projectile after it is parked. Damage, OnEnable and a ThrowAmmo without a target all finish
// here.
void RangedTowerAttack::AmmoReturn(engine::SceneObject& ammo) {
    engine::Transform& transform = ammo.GetTransform();
    // The flight may still have a step to go in this frame.
    engine::TweenManager::For(*Object().GetWorld()).KillAll(&transform);
    ammo.SetActive(false);
    transform.SetPosition(moveablePart_ != nullptr ? moveablePart_->Position() : GetTransform().Position());
    if (pools_.empty()) {
        return;
    }
    pools_[static_cast<std::size_t>(PoolIndex())].Return(ammo);
}

}  // namespace stackfort
