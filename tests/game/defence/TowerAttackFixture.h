#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/defence/Enemy.h"
#include "game/defence/RangedTowerAttack.h"
#include "game/defence/Turret.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {

// Towers of the shipped slot templates and enemies of the game's layout on the game's collision
// matrix, stepped one physics step a frame. Every frame it notes each projectile that has just
// been launched, so that tests can count shots.
class TowerAttackFixture : public PresentationFixture {
protected:
    static constexpr double kStep = 0.02;

    TowerAttackFixture();
    void SetUp() override;
    void TearDown() override;

    // A slot of kind `kind` at `at`, set up at `level` as its island does, past its first frame.
    // `extraLevels` more tower skins, copies of the top one, let it go above level 3.
    RangedTowerAttack& BuildTower(const std::string& kind, int level, engine::Vec3 at = engine::Vec3(0.0f),
                                  int extraLevels = 0);
    // An enemy standing at `at` looking along `heading`, with `hp` hit points. It is in the
    // physics from the next step.
    Enemy& AddEnemy(engine::Vec3 at, int hp = 20, engine::Vec3 heading = engine::kForward);
    // The character's trigger volume (tagged "Player") at `at`.
    engine::SceneObject& AddPlayerTrigger(engine::Vec3 at);

    // Frames of one physics step until `seconds` have passed.
    void Advance(double seconds);
    // Frames until `shots` more shots were launched, at most `seconds`; the time it took, or -1.
    double AdvanceUntilShots(int shots, double seconds);
    // Projectiles launched since the set-up.
    int Shots() const { return shots_; }
    // The projectiles of `tower` that are flying.
    std::vector<engine::SceneObject*> InFlight(const RangedTowerAttack& tower) const;
    // The first warning or error logged so far, or "" when there is none.
    std::string FirstProblem() const;
    static Turret& SlotOf(const RangedTowerAttack& tower) { return *tower.GetComponent<Turret>(); }
    static std::size_t FreeIn(const RangedTowerAttack& tower, std::size_t pool) {
        return tower.Pools().at(pool).FreeCount();
    }

    std::unique_ptr<engine::PhysicsWorld> physics;

private:
    void NoteLaunches();

    std::vector<RangedTowerAttack*> towers_;
    std::set<const engine::SceneObject*> flying_;
    int shots_ = 0;
};

}  // namespace stackfort::test
