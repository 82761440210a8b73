#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "tests/game/defence/TowerAttackFixture.h"
#include "tests/game/defence/TowerLayouts.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// The name of the first projectile template of the pool that a tower of `kind` at `level` uses.
std::string PoolTemplateName(const std::string& kind, int pool) {
    const std::string path = "Ammo Prefabs/" + (kind == "Magic" ? "Magic" + std::to_string(pool) : kind);
    const SceneObject* prototype = engine::Resources::LoadTemplate(path);
    return prototype != nullptr ? prototype->Name() : "(" + path + " does not load)";
}

// The tower's level model: the skin at its level.
SceneObject& LevelModel(const RangedTowerAttack& tower, int level) {
    return tower.Object().Child(1).Child(static_cast<std::size_t>(level));
}

Vec3 Flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}

class TowerKindAttackTest : public TowerAttackFixture, public ::testing::WithParamInterface<TowerLayout> {};

// Each built level of each kind: an enemy that walks into range is aimed at and shot at once, from
// the muzzle of the current level's model, with a projectile of the kind's own pool, and the
// muzzle flashes.
TEST_P(TowerKindAttackTest, ShootsFromItsMuzzleAndItsPoolTheMomentAnEnemyEnters) {
    const TowerLayout& layout = GetParam();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Vec3 place(40.0f * static_cast<float>(level), 0.0f, 0.0f);
        RangedTowerAttack& tower = BuildTower(layout.kind, level, place);
        const int pool = layout.kind == "Magic" ? level - 1 : 0;
        ASSERT_EQ(tower.Pools().size(), layout.kind == "Magic" ? 3u : 1u);
        ASSERT_EQ(FreeIn(tower, pool), 40u);
        SceneObject& model = LevelModel(tower, level);
        SceneObject* turning = ChildAt(model, layout.turningPart);
        SceneObject* muzzle = ChildAt(model, layout.muzzle);
        ASSERT_NE(turning, nullptr);
        ASSERT_NE(muzzle, nullptr);

        const Vec3 enemyAt = place + Vec3(3.0f, 0.0f, -2.5f);
        Enemy& enemy = AddEnemy(enemyAt);
        ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0) << "no shot when the enemy entered";
        EXPECT_EQ(tower.Target(), &enemy.Object());

        const std::vector<SceneObject*> flying = InFlight(tower);
        ASSERT_EQ(flying.size(), 1u);
        EXPECT_EQ(flying[0]->Name(), PoolTemplateName(layout.kind, pool));
        EXPECT_EQ(FreeIn(tower, pool), 39u);
        // The flight starts with the next frame's tweens: the projectile still sits where it left.
        EXPECT_LT(glm::distance(flying[0]->GetTransform().Position(), muzzle->GetTransform().Position()),
                  1e-4f);

        // Aimed at once, so that the muzzle faces the enemy.
        const Vec3 direction = glm::normalize(enemyAt - place);
        const engine::Quat aimed =
            engine::LookRotation(direction) * engine::EulerToQuat(layout.aimCorrectionEuler);
        EXPECT_LT(engine::AngleBetween(turning->GetTransform().Rotation(), aimed), 0.5f);
        const Vec3 reach = Flat(muzzle->GetTransform().Position() - place);
        if (glm::length(reach) > 1e-3f) {
            EXPECT_GT(glm::dot(glm::normalize(reach), direction), 0.99f);
        }

        ASSERT_GT(muzzle->ChildCount(), 0u);
        const auto* flash = muzzle->Child(0).GetComponent<engine::ParticleSystem>();
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->IsPlaying());
        // A model with a recoil plays it.
        if (const auto* recoil = model.GetComponent<engine::AnimationPlayer>()) {
            EXPECT_EQ(recoil->CurrentState(), "Attack");
        }
    }
    EXPECT_EQ(FirstProblem(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, TowerKindAttackTest, ::testing::ValuesIn(kTowerLayouts),
                         [](const auto& testCase) { return testCase.param.kind; });

class TowerAttackTest : public TowerAttackFixture {};

TEST_F(TowerAttackTest, AnEmptySlotKeepsATargetButNeverTurnsOrShoots) {
    RangedTowerAttack& tower = BuildTower("CannonBall", 0);
    ASSERT_NE(tower.MoveablePart(), nullptr);
    // At level 0 the parts are read from the silhouette.
    EXPECT_TRUE(tower.MoveablePart()->IsChildOf(tower.Object().Child(1).Child(0).Child(0).GetTransform()));
    const engine::Quat rest = tower.MoveablePart()->Rotation();

    Enemy& enemy = AddEnemy(Vec3(3.0f, 0.0f, 2.0f));
    Advance(5.0);
    EXPECT_EQ(tower.Target(), &enemy.Object());
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(FreeIn(tower, 0), 40u);
    EXPECT_LT(engine::AngleBetween(tower.MoveablePart()->Rotation(), rest), 1e-3f);
}

TEST_F(TowerAttackTest, AnEnemyEnteringShootsAtOnceAndRestartsTheInterval) {
    BuildTower("Arrow", 1);
    AddEnemy(Vec3(3.0f, 0.0f, 0.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    Advance(1.0);
    EXPECT_EQ(Shots(), 1);

    AddEnemy(Vec3(-3.0f, 0.0f, 0.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0) << "no shot when the second enemy entered";
    // Restarted at the entry, the timer fills from both enemies: half the interval of 1.65 s,
    // not what was left of the first enemy's count.
    const double next = AdvanceUntilShots(1, 3.0);
    EXPECT_NEAR(next, 1.65 / 2.0, 2.0 * kStep);
}

class TowerCrowdTest : public TowerAttackFixture, public ::testing::WithParamInterface<int> {};

// The timer gains a physics step for every collider inside, every step.
TEST_P(TowerCrowdTest, EachEnemyInRangeFillsTheTimer) {
    const int enemies = GetParam();
    BuildTower("Electrics", 1);
    for (int i = 0; i < enemies; ++i) {
        AddEnemy(Vec3(-3.0f + 2.5f * static_cast<float>(i), 0.0f, 3.0f));
    }
    ASSERT_NE(AdvanceUntilShots(enemies, 2.0 * kStep), -1.0) << "each entry shoots at once";
    const int atEntry = Shots();
    Advance(3.4);
    // 1.65 s apart for one enemy, 0.825 s for two, 0.55 s for three.
    EXPECT_EQ(Shots() - atEntry, 2 * enemies);
}

INSTANTIATE_TEST_SUITE_P(Enemies, TowerCrowdTest, ::testing::Values(1, 2, 3));

struct IntervalCase {
    int level;
    float interval;
};

class TowerIntervalTest : public TowerAttackFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TowerIntervalTest, TheIntervalShortensWithTheLevel) {
    const IntervalCase& c = GetParam();
    RangedTowerAttack& tower = BuildTower("CannonBall", c.level, Vec3(0.0f), 2);
    EXPECT_FLOAT_EQ(tower.AttackRate(), c.interval);
    AddEnemy(Vec3(0.0f, 0.0f, 4.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    for (int shot = 0; shot < 3; ++shot) {
        const double gap = AdvanceUntilShots(1, 3.0);
        // The timer gains whole physics steps of 0.02 s.
        EXPECT_GE(gap, c.interval - 1e-6);
        EXPECT_LE(gap, c.interval + kStep + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TowerIntervalTest,
                         ::testing::Values(IntervalCase{1, 1.65f}, IntervalCase{2, 1.3f},
                                           IntervalCase{3, 0.95f}, IntervalCase{4, 0.6f},
                                           IntervalCase{5, 0.25f}),
                         [](const auto& testCase) { return "Level" + std::to_string(testCase.param.level); });

TEST_F(TowerAttackTest, TheHitLandsAfterTheFlightTimeOnTheTargetWhereverItWent) {
    RangedTowerAttack& tower = BuildTower("CannonBall", 1);
    Enemy& enemy = AddEnemy(Vec3(3.0f, 0.0f, 4.0f), 5, Vec3(1.0f, 0.0f, 0.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    ASSERT_EQ(InFlight(tower).size(), 1u);
    SceneObject& projectile = *InFlight(tower)[0];
    const Vec3 start = projectile.GetTransform().Position();
    // Half a unit up, and ahead along the enemy's heading by its speed over the projectile's.
    const Vec3 aimPoint = Vec3(3.0f, 0.0f, 4.0f) + Vec3(enemy.movementSpeed / 5.0f, 0.5f, 0.0f);
    const double flight = glm::distance(aimPoint, start) / 5.0;

    // The enemy leaves the range and the aim point at once; the hit still finds it.
    enemy.GetTransform().SetPosition(Vec3(60.0f, 0.0f, 60.0f));
    Advance(flight - 2.0 * kStep);
    EXPECT_EQ(enemy.hp, 5);
    EXPECT_TRUE(projectile.ActiveSelf());
    EXPECT_LT(glm::distance(projectile.GetTransform().Position(), aimPoint), 5.0f * 3.0f * kStep);
    EXPECT_EQ(tower.Target(), nullptr) << "the target left the range";

    Advance(3.0 * kStep);
    EXPECT_EQ(enemy.hp, 4);
    EXPECT_FALSE(projectile.ActiveSelf());
    EXPECT_EQ(FreeIn(tower, 0), 40u);
    EXPECT_EQ(tower.Pools()[0].FreeAt(39), &projectile) << "a returned projectile goes to the end";
}

struct KeepCase {
    const char* name;
    float targetDistance;
    bool targetDead;
    bool replaced;
};

class TowerKeepTargetTest : public TowerAttackFixture, public ::testing::WithParamInterface<KeepCase> {};

// When another enemy enters, a target is kept only while it lives within 2 units of the tower.
TEST_P(TowerKeepTargetTest, AnEnteringEnemyReplacesAFarOrDeadTarget) {
    const KeepCase& c = GetParam();
    RangedTowerAttack& tower = BuildTower("Magic", 3);
    Enemy& first = AddEnemy(Vec3(c.targetDistance, 0.0f, 0.0f), 3);
    Advance(kStep);
    ASSERT_EQ(tower.Target(), &first.Object());
    first.isDead = c.targetDead;

    Enemy& second = AddEnemy(Vec3(0.0f, 0.0f, 5.0f));
    const int before = Shots();
    Advance(kStep);
    EXPECT_EQ(Shots(), before + 1) << "every entry shoots";
    EXPECT_EQ(tower.Target(), c.replaced ? &second.Object() : &first.Object());
}

INSTANTIATE_TEST_SUITE_P(Targets, TowerKeepTargetTest,
                         ::testing::Values(KeepCase{"NearAndAlive", 1.5f, false, false},
                                           KeepCase{"NearAndDead", 1.5f, true, true},
                                           KeepCase{"FarAndAlive", 4.0f, false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TowerAttackTest, ADeadTargetIsShotInVainUntilAnyColliderLeaves) {
    RangedTowerAttack& tower = BuildTower("Fire", 3);
    Enemy& enemy = AddEnemy(Vec3(3.0f, 0.0f, 0.0f), 4);
    Advance(kStep);
    enemy.isDead = true;
    const int hp = enemy.hp;
    const int before = Shots();
    Advance(3.0);
    EXPECT_GE(Shots() - before, 3);
    EXPECT_EQ(tower.Target(), &enemy.Object());
    EXPECT_EQ(enemy.hp, hp) << "a dead enemy takes no more hits";

    // Any collider that leaves clears the target, whichever it was.
    SceneObject& bystander = world.CreateObject("Bystander");
    tower.OnTriggerExit(bystander.AddComponent<engine::SphereCollider>());
    EXPECT_EQ(tower.Target(), nullptr);
}

TEST_F(TowerAttackTest, TheCharacterInRangeIsNeitherTargetNorTimer) {
    RangedTowerAttack& tower = BuildTower("Catapult", 1);
    SceneObject& character = AddPlayerTrigger(Vec3(2.0f, 0.0f, 0.0f));
    Advance(3.0);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(tower.Target(), nullptr);
    EXPECT_FLOAT_EQ(tower.TimerCounter(), 0.0f);

    Enemy& enemy = AddEnemy(Vec3(-3.0f, 0.0f, 2.0f));
    Advance(kStep);
    ASSERT_EQ(tower.Target(), &enemy.Object());
    character.GetTransform().SetPosition(Vec3(40.0f, 0.0f, 0.0f));
    Advance(2.0 * kStep);
    EXPECT_EQ(tower.Target(), &enemy.Object()) << "the character leaving dropped the target";
}

// Magic has pools for levels 1 to 3; a level above keeps shooting from the last one.
struct MagicPoolCase {
    int level;
    int pool;
};

class MagicPoolTest : public TowerAttackFixture, public ::testing::WithParamInterface<MagicPoolCase> {};

TEST_P(MagicPoolTest, EachLevelShootsFromAndReturnsToItsPool) {
    const MagicPoolCase& c = GetParam();
    RangedTowerAttack& tower = BuildTower("Magic", c.level, Vec3(0.0f), 2);
    AddEnemy(Vec3(0.0f, 0.0f, 3.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    ASSERT_EQ(InFlight(tower).size(), 1u);
    EXPECT_EQ(InFlight(tower)[0]->Name(), PoolTemplateName("Magic", c.pool));
    for (int pool = 0; pool < 3; ++pool) {
        EXPECT_EQ(FreeIn(tower, pool), pool == c.pool ? 39u : 40u) << "pool " << pool;
    }
    SceneObject& projectile = *InFlight(tower)[0];
    while (projectile.ActiveSelf()) {
        Advance(kStep);
    }
    const AmmoPool& pool = tower.Pools()[static_cast<std::size_t>(c.pool)];
    EXPECT_EQ(pool.FreeAt(pool.FreeCount() - 1), &projectile) << "returned to another pool";
    EXPECT_EQ(FirstProblem(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, MagicPoolTest,
                         ::testing::Values(MagicPoolCase{1, 0}, MagicPoolCase{2, 1}, MagicPoolCase{3, 2},
                                           MagicPoolCase{4, 2}, MagicPoolCase{5, 2}),
                         [](const auto& testCase) { return "Level" + std::to_string(testCase.param.level); });

TEST_F(TowerAttackTest, AProjectileInFlightWhenTheTowerLevelsUpReturnsToTheNewLevelsPool) {
    RangedTowerAttack& tower = BuildTower("Magic", 1);
    // Near enough that the flight ends before the next shot, 1.3 s after the entry at level 2.
    AddEnemy(Vec3(0.0f, 0.0f, 4.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    ASSERT_EQ(FreeIn(tower, 0), 39u);

    SlotOf(tower).DefineState();
    ASSERT_EQ(tower.Level(), 2);
    ASSERT_EQ(InFlight(tower).size(), 1u);
    SceneObject& violet = *InFlight(tower)[0];
    while (violet.ActiveSelf()) {
        Advance(kStep);
    }
    EXPECT_EQ(FreeIn(tower, 0), 39u);
    EXPECT_EQ(FreeIn(tower, 1), 41u);
    EXPECT_EQ(tower.Pools()[1].FreeAt(40), &violet);
}

// The slot hands its level to the attack when it is set up and on every level-up, and the attack
// then works with that level's model.
TEST_F(TowerAttackTest, TheSlotHandsItsLevelToTheAttack) {
    RangedTowerAttack& tower = BuildTower("Arrow", 2);
    EXPECT_EQ(tower.Level(), 2);
    EXPECT_FLOAT_EQ(tower.AttackRate(), 1.3f);
    EXPECT_EQ(tower.MoveablePart(), &ChildAt(LevelModel(tower, 2), {1, 0})->GetTransform());
    EXPECT_EQ(tower.AmmoPlaceHolder(), &ChildAt(LevelModel(tower, 2), {1, 0, 1})->GetTransform());

    SlotOf(tower).DefineState();
    EXPECT_EQ(tower.Level(), 3);
    EXPECT_FLOAT_EQ(tower.AttackRate(), 0.95f);
    EXPECT_EQ(tower.MoveablePart(), &ChildAt(LevelModel(tower, 3), {1, 0})->GetTransform());
    EXPECT_EQ(tower.AmmoPlaceHolder(), &ChildAt(LevelModel(tower, 3), {1, 0, 1})->GetTransform());
    // The pools are made once, at the first set-up.
    EXPECT_EQ(tower.AmmoParent()->ChildCount(), 40u);
}

TEST_F(TowerAttackTest, APoolThatRunsDryMakesOneMoreProjectile) {
    RangedTowerAttack& tower = BuildTower("Electrics", 1);
    AddEnemy(Vec3(0.0f, 0.0f, 6.0f), 100);
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    for (int shot = 0; shot < 40; ++shot) {
        tower.Attack();
    }
    EXPECT_EQ(InFlight(tower).size(), 41u);
    EXPECT_EQ(FreeIn(tower, 0), 0u);
    EXPECT_EQ(tower.AmmoParent()->ChildCount(), 41u) << "the extra projectile lives with the others";

    // The flights of about 1.4 s end before the next shot, 1.65 s after the entry.
    Advance(1.5);
    EXPECT_TRUE(InFlight(tower).empty());
    EXPECT_EQ(FreeIn(tower, 0), 41u) << "the extra projectile joins the pool";
    EXPECT_EQ(FirstProblem(), "");
}

// Switching a tower off stops the hits of its shots in flight; their projectiles do not stay
// out of the pool, hanging in the air.
TEST_F(TowerAttackTest, ShotsCutShortBySwitchingTheTowerOffComeBackToThePool) {
    RangedTowerAttack& tower = BuildTower("Catapult", 1);
    Enemy& enemy = AddEnemy(Vec3(0.0f, 0.0f, 6.0f), 5);
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    ASSERT_EQ(FreeIn(tower, 0), 39u);
    Advance(0.3);
    tower.Object().SetActive(false);
    Advance(2.0);
    tower.Object().SetActive(true);
    EXPECT_EQ(FreeIn(tower, 0), 40u);
    EXPECT_TRUE(InFlight(tower).empty());
    EXPECT_EQ(enemy.hp, 5) << "the cut-short shot still hit";
}

TEST_F(TowerAttackTest, AnUnknownKindIsReportedAndShootsAsElectrics) {
    auto slot = std::make_unique<SceneObject>("Odd Tower");
    auto& attack = slot->AddComponent<RangedTowerAttack>();
    attack.type = static_cast<AmmoType>(9);
    world.Adopt(std::move(slot));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "tower 'Odd Tower': unknown kind 9; it shoots as Electrics"))
        << FirstProblem();
    EXPECT_EQ(attack.type, AmmoType::Electrics);
}

// Finished enemies are destroyed by their spawner; a tower that still holds one, because its own
// range was switched off meanwhile, finds no target rather than a dangling one.
TEST_F(TowerAttackTest, AReleasedEnemyIsNoTarget) {
    RangedTowerAttack& tower = BuildTower("Electrics", 1);
    Enemy& gone = AddEnemy(Vec3(0.0f, 0.0f, 6.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    auto* range = tower.GetComponent<engine::SphereCollider>();
    range->SetEnabled(false);
    ASSERT_EQ(tower.Target(), &gone.Object()) << "switching the range off tells the tower nothing";

    world.Destroy(gone.Object());
    EXPECT_EQ(tower.Target(), nullptr) << "a destroyed enemy is no target";
    Advance(1.5);
    EXPECT_EQ(FreeIn(tower, 0), 40u) << "the shot at the released enemy came back";

    range->SetEnabled(true);
    Enemy& next = AddEnemy(Vec3(0.0f, 0.0f, 6.0f));
    ASSERT_NE(AdvanceUntilShots(1, 2.0 * kStep), -1.0);
    EXPECT_EQ(tower.Target(), &next.Object());
}

}  // namespace
}  // namespace stackfort::test
