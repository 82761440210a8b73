#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"
#include "game/defence/AmmoPool.h"
#include "game/defence/AmmoType.h"

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace stackfort {

class Enemy;

// A tower's attack, beside its Turret on the slot object. The slot hands it its level; it finds
// the level's model, the part that turns towards the target and the muzzle point, keeps one
// target among the colliders in the slot's range trigger, and throws projectiles from its pools
// on an interval that shortens with the level. The hit lands on the targeted enemy when the
// computed flight time has passed, whether or not the projectile got there.
//
// The level model is the skin holder's child at the level (at level 0 the empty slot's
// silhouette). Per kind, by child positions in it:
//   Electrics, Magic: turning part and muzzle 0
//   CannonBall: turning part 0, muzzle 0/0
//   Arrow: turning part 1/0, muzzle 1/0/1 (the bow lies on its back: aimed with -90 degrees
//          about x)
//   Fire: turning part 0, where its shots also start
//   Catapult: turning part 0, muzzle 2
// A muzzle's first child may carry the particle effect played at each shot.
//
// Projectiles: a pool of 40 from "Ammo Prefabs/<kind>", or for Magic three pools of 40 from
// "Ammo Prefabs/Magic0" to "Magic2", where level L shoots from pool L - 1 (level 0 and levels
// above 3 use the nearest pool there is).
class RangedTowerAttack : public engine::ComponentOf<RangedTowerAttack> {
public:
    static constexpr const char* kTypeName = "RangedTowerAttack";
    static void Describe(engine::TypeBuilder<RangedTowerAttack>& t);

    static constexpr int kPoolSize = 40;
    static constexpr int kMagicPools = 3;
    static constexpr float kAmmoSpeed = 5.0f;
    static constexpr float kFirstInterval = 2.0f;
    static constexpr float kIntervalStep = 0.35f;
    // A living target this close to the tower is kept when another enemy enters.
    static constexpr float kKeepTargetDistance = 2.0f;
    static constexpr float kSmoothAim = 0.1f;
    // Shots aim this far above the target's feet.
    static constexpr engine::Vec3 kAimLift{0.0f, 0.5f, 0.0f};

    // When false the tower never turns.
    bool lookatConstraint = false;
    AmmoType type = AmmoType::Electrics;

    // Adopts the slot's level: the level model's parts, the shot interval, and the pools the first
    // time.
    void ReassignVals(int level);
    void CreateAmmoPool();
    // Turns the turning part towards the target, at once or a tenth of the way.
    void LookAt(bool isInstant);
    // One shot at the target.
    void Attack();
    // The next projectile of the current level's pool, inactive.
    engine::SceneObject& ChooseAmmo();
    // Sends a projectile placed at the muzzle towards a point a little ahead of the target.
    void ThrowAmmo(engine::SceneObject& ammo);
    // Puts a projectile back into the current level's pool.
    void AmmoReturn(engine::SceneObject& ammo);

    void OnCreate() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The target's object, or null when there is none (also once it is destroyed).
    engine::SceneObject* Target() const;
    int Level() const { return level_; }
    float AttackRate() const { return attackRate_; }
    float TimerCounter() const { return timerCounter_; }
    engine::Transform* MoveablePart() const { return moveablePart_; }
    engine::Transform* AmmoPlaceHolder() const { return ammoPlaceHolder_; }
    engine::Transform* AmmoParent() const { return parent_; }
    bool PoolCreated() const { return poolCreated_; }
    // The pools made so far: one, or three for Magic.
    const std::vector<AmmoPool>& Pools() const { return pools_; }
    // The pool that the current level shoots from and returns to.
    int PoolIndex() const;

private:
    // Waits for the flight time, hits the enemy and returns the projectile.
    engine::Routine Damage(engine::WeakRef<Enemy> enemy, float estTime,
                           engine::WeakRef<engine::SceneObject> ammo);
    engine::Transform& EnsureAmmoParent();
    engine::SceneObject* LevelModel() const;
    void FindParts(engine::SceneObject& model);
    static bool IsPlayer(const engine::Collider& other);
    static Enemy* EnemyOf(const engine::SceneObject* target);

    engine::Transform* parent_ = nullptr;
    float timerCounter_ = 0.0f;
    float attackRate_ = kFirstInterval;
    engine::WeakRef<engine::SceneObject> target_;
    engine::Transform* moveablePart_ = nullptr;
    engine::Transform* ammoPlaceHolder_ = nullptr;
    engine::SceneObject* levelModel_ = nullptr;
    bool poolCreated_ = false;
    int level_ = 0;
    // One pool for every kind but Magic, which has three.
    std::vector<AmmoPool> pools_;
};

}  // namespace stackfort
