/*
 * Runs real tower templates against test enemies in a stepped world and counts the projectiles
 * they launch. The constructor prepares the assets, and SetUp then registers the components and
 * attaches the physics that the later steps need. BuildTower enters each attack in `towers_`;
 * after every step of the Advance methods, NoteLaunches compares the projectiles now flying with
 * those of the previous look and raises `shots_`.
 */
#include "tests/game/defence/TowerAttackFixture.h"

#include <stdexcept>

#include "engine/core/ObjectCloner.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/defence/TestEnemyTemplates.h"

namespace stackfort::test {

TowerAttackFixture::TowerAttackFixture() {
    assets.Link("Prefabs").Link("Ammo Prefabs").Link("Styles").Link("Scriptables").Link("Animations");
    TestEnemyTemplates::Write(assets);
}

void TowerAttackFixture::SetUp() {
    PresentationFixture::SetUp();
    GameAssetRoot::RegisterComponents();
    auto matrix =
        engine::CollisionMatrix::LoadFile(GameAssetRoot::Shipped() / "Settings/CollisionMatrix.json");
    if (!matrix.Ok()) {
        throw std::runtime_error("the shipped collision matrix does not load");
    }
    // The physics is built on `world`, so it must exist before the first step and be released
    // before the base fixture tears down.
    physics = std::make_unique<engine::PhysicsWorld>(world, matrix.Value());
    world.Step(kStep);
}

void TowerAttackFixture::TearDown() {
    // The scene goes first, while the physics its colliders belong to still exists.
    world.UnloadScene();
    physics.reset();
    PresentationFixture::TearDown();
}

RangedTowerAttack& TowerAttackFixture::BuildTower(const std::string& kind, int level, engine::Vec3 at,
                                                  int extraLevels) {
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/TowerSlot/" + kind);
    if (prototype == nullptr) {
        throw std::runtime_error("Prefabs/TowerSlot/" + kind + " does not load");
    }
    std::unique_ptr<engine::SceneObject> slot = engine::ObjectCloner::Clone(*prototype);
    slot->GetTransform().SetPosition(at);
    // Child 1 holds the skins, with the skin of level n at index n. Four skins and `extraLevels` 2
    // give indices 0 to 5, so level 5 has a model. The copies go in before the slot joins the
    // world, so its set-up already finds them.
    engine::SceneObject& skins = slot->Child(1);
    const engine::SceneObject& top = skins.Child(skins.ChildCount() - 1);
    for (int extra = 0; extra < extraLevels; ++extra) {
        skins.AddChild(engine::ObjectCloner::Clone(top));
    }
    engine::SceneObject& live = world.Adopt(std::move(slot));
    auto* turret = live.GetComponent<Turret>();
    auto* attack = live.GetComponent<RangedTowerAttack>();
    if (turret == nullptr || attack == nullptr) {
        throw std::runtime_error("Prefabs/TowerSlot/" + kind + " has no Turret or no RangedTowerAttack");
    }
    turret->SetSlot(10, level, 0, nullptr);
    turret->SetStart();
    // The pointer is kept for the rest of the test, so a built tower must stay alive while frames
    // are still advanced.
    towers_.push_back(attack);
    world.Step(kStep);
    return *attack;
}

Enemy& TowerAttackFixture::AddEnemy(engine::Vec3 at, int hp, engine::Vec3 heading) {
    const engine::SceneObject* prototype = engine::Resources::LoadTemplate(TestEnemyTemplates::kOrdinary);
    if (prototype == nullptr) {
        throw std::runtime_error("the test's enemy template does not load");
    }
    std::unique_ptr<engine::SceneObject> copy = engine::ObjectCloner::Clone(*prototype);
    copy->GetTransform().SetPositionAndRotation(at, engine::LookRotation(heading));
    auto* enemy = copy->GetComponent<Enemy>();
    if (enemy == nullptr) {
        throw std::runtime_error("the test's enemy template has no Enemy");
    }
    // The hit points are set before the world takes the enemy in. Adopting passes on ownership of
    // the object, and `enemy` still points to it.
    enemy->hp = hp;
    world.Adopt(std::move(copy));
    return *enemy;
}

engine::SceneObject& TowerAttackFixture::AddPlayerTrigger(engine::Vec3 at) {
    engine::SceneObject& player = world.CreateObject("Interaction");
    player.SetTag("Player");
    player.SetLayer(7);
    player.GetTransform().SetPosition(at);
    auto& volume = player.AddComponent<engine::SphereCollider>();
    volume.SetTrigger(true);
    volume.SetRadius(0.8f);
    return player;
}

void TowerAttackFixture::Advance(double seconds) {
    // Adding 0.02 repeatedly leaves rounding errors. The small margin keeps a sum just under
    // `seconds` from causing one step too many: 0.5 gives 25 steps. Zero or less gives none.
    for (double t = 0.0; t < seconds - 1e-9; t += kStep) {
        world.Step(kStep);
        NoteLaunches();
    }
}

double TowerAttackFixture::AdvanceUntilShots(int shots, double seconds) {
    // The goal counts from the shots noted so far, so earlier launches do not help reach it.
    // Asking for 0 shots returns 0 without a step.
    const int goal = shots_ + shots;
    double elapsed = 0.0;
    while (shots_ < goal) {
        if (elapsed > seconds) {
            return -1.0;
        }
        world.Step(kStep);
        elapsed += kStep;
        NoteLaunches();
    }
    return elapsed;
}

std::vector<engine::SceneObject*> TowerAttackFixture::InFlight(const RangedTowerAttack& tower) const {
    std::vector<engine::SceneObject*> flying;
    const engine::Transform* parent = tower.AmmoParent();
    // A tower without an ammo parent yields an empty list. Inactive children are skipped, so just
    // active projectiles count as flying.
    for (std::size_t i = 0; parent != nullptr && i < parent->ChildCount(); ++i) {
        engine::SceneObject& projectile = parent->GetChild(i)->Object();
        if (projectile.ActiveSelf()) {
            flying.push_back(&projectile);
        }
    }
    return flying;
}

std::string TowerAttackFixture::FirstProblem() const {
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level == engine::LogLevel::Warning || line.level == engine::LogLevel::Error) {
            return line.text;
        }
    }
    return "";
}

void TowerAttackFixture::NoteLaunches() {
    std::set<const engine::SceneObject*> now;
    for (const RangedTowerAttack* tower : towers_) {
        for (const engine::SceneObject* projectile : InFlight(*tower)) {
            now.insert(projectile);
            // A projectile counts when it was not flying at the previous look. If A flew before
            // and A and B fly now, `shots_` rises by one. A reused projectile counts again once a
            // look has found it inactive.
            shots_ += flying_.count(projectile) == 0 ? 1 : 0;
        }
    }
    flying_ = std::move(now);
}

}  // namespace stackfort::test
