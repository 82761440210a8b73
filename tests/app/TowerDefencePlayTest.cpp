#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/defence/Enemy.h"
#include "game/defence/EnemySpawner.h"
#include "game/defence/RangedTowerAttack.h"
#include "game/defence/Turret.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

constexpr int kTowerLayer = 12;
// On an island, between the slots and about 7 units from either enemy path.
constexpr Vec3 kClearOfThePaths{0.5f, 0.0f, 7.0f};

// The length of the path through `points` (on the ground) that lies within `radius` of `centre`.
float PathLengthWithin(const std::vector<Vec3>& points, Vec3 centre, float radius) {
    constexpr int kSamples = 100;
    float inside = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float length = PlayDriver::GroundDistance(points[i], points[i + 1]);
        for (int s = 0; s < kSamples; ++s) {
            const Vec3 at = glm::mix(points[i], points[i + 1], (static_cast<float>(s) + 0.5f) / kSamples);
            inside += PlayDriver::GroundDistance(at, centre) <= radius ? length / kSamples : 0.0f;
        }
    }
    return inside;
}

class TowerDefencePlayTest : public ::testing::Test {
protected:
    static RangedTowerAttack* Attack(int island, int slot) {
        return EnvironmentController::instance->_areas.at(island)
            ->turrets.at(slot)
            ->SlotObject()
            .GetComponent<RangedTowerAttack>();
    }
    // Starts a run on island `island`, reached over open bridges, with the tutorial over and the
    // island's towers built to `levels`; the character then walks out of the sword's reach.
    void StartWithTowers(int island, const std::vector<int>& levels) {
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.WaitForTheGame());
        play.Quit();
        nlohmann::ordered_json record = play.SavedRecord();
        for (int i = 0; i <= island; ++i) {
            record["areaUnlocked"][i] = true;
            record["bridgeUnlocked"][i] = true;
            record["spawnersEnabled"][i] = true;
        }
        record["lastIslandIndex"] = island;
        record["turretLevels" + std::to_string(island)] = levels;
        ASSERT_TRUE(play.WriteSavedRecord(record));
        nlohmann::json settings = play.SavedSettings();
        settings["tutorialCounter"] = 4;
        engine::TextFile::Write(temp.Path() / "settings.json", settings.dump());
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.StartRun());
        const Vec3 origin =
            EnvironmentController::instance->_areas.at(island)->Object().GetTransform().Position();
        ASSERT_TRUE(play.WalkTo(origin + kClearOfThePaths));
    }

    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
};

// Each slot's range is a trigger on the "Tower" layer that reaches a stretch of one of its
// island's enemy paths.
TEST_F(TowerDefencePlayTest, EverySlotsRangeCoversAStretchOfItsIslandsPath) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    const std::vector<AreaController*>& areas = EnvironmentController::instance->_areas;
    ASSERT_EQ(areas.size(), 6u);
    for (std::size_t island = 0; island < areas.size(); ++island) {
        const auto paths = areas[island]->Object().GetComponentsInChildren<EnemySpawner>(true);
        ASSERT_FALSE(paths.empty()) << "island " << island << " has no enemy path";
        for (std::size_t slot = 0; slot < areas[island]->turrets.size(); ++slot) {
            SCOPED_TRACE("island " + std::to_string(island) + " slot " + std::to_string(slot));
            const engine::SceneObject& object = areas[island]->turrets[slot]->SlotObject();
            ASSERT_NE(object.GetComponent<RangedTowerAttack>(), nullptr);
            const auto* range = object.GetComponent<engine::SphereCollider>();
            ASSERT_NE(range, nullptr);
            EXPECT_TRUE(range->IsTrigger());
            EXPECT_EQ(object.Layer(), kTowerLayer);
            const Vec3 scale = object.GetTransform().LossyScale();
            const float radius = range->Radius() * std::max({scale.x, scale.y, scale.z});
            float best = 0.0f;
            for (const EnemySpawner* path : paths) {
                std::vector<Vec3> points;
                for (const engine::Transform* point : path->waypoints) {
                    points.push_back(point->Position());
                }
                best = std::max(best, PathLengthWithin(points, object.GetTransform().Position(), radius));
            }
            EXPECT_GE(best, 3.0f) << "the range of radius " << radius << " reaches too little of any path";
        }
    }
}

// A built tower on island 2 turns to a stronger enemy (4 hit points there) that walks into its
// range and shoots it; each hit lands as one of the tower's projectiles ends its flight, and the
// enemy dies with its last hit point.
TEST_F(TowerDefencePlayTest, ABuiltTowerShootsAnEnemyInRangeUntilItDies) {
    ASSERT_NO_FATAL_FAILURE(StartWithTowers(2, {3, 0, 0, 0}));
    RangedTowerAttack* attack = Attack(2, 0);
    ASSERT_NE(attack, nullptr);
    RangedTowerAttack& tower = *attack;
    ASSERT_EQ(tower.Level(), 3);
    const auto strongerTarget = [&] {
        const engine::SceneObject* target = tower.Target();
        const Enemy* enemy = target != nullptr ? target->GetComponent<Enemy>() : nullptr;
        return enemy != nullptr && enemy->isBoss && !enemy->isDead;
    };
    ASSERT_TRUE(play.RunUntil(strongerTarget, 60.0)) << "no stronger enemy came in range";
    engine::SceneObject& target = *tower.Target();
    Enemy* enemy = target.GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    const engine::WeakRef<Enemy> watched(enemy);
    const int startHp = enemy != nullptr ? enemy->StartHp() : 0;
    ASSERT_GT(startHp, 1);
    ASSERT_EQ(enemy != nullptr ? enemy->hp : 0, startHp);
    const double targetedAt = play.Time();

    // Frame by frame: the hits the enemy takes, and whether a projectile of the tower came back then.
    std::set<const engine::SceneObject*> flying;
    int shots = 0;
    int hits = 0;
    int hitsWithAReturn = 0;
    int lastHp = startHp;
    // Once it has had half a second to turn, the cannon follows the enemy while it is the target.
    float worstAim = -1.0f;
    play.OnEveryFrame([&] {
        if (const Enemy* e = watched.Get();
            e != nullptr && !e->isDead && tower.Target() == &target && play.Time() >= targetedAt + 0.5) {
            const Vec3 direction = target.GetTransform().Position() - tower.GetTransform().Position();
            worstAim = std::max(worstAim, engine::AngleBetween(tower.MoveablePart()->Rotation(),
                                                               engine::LookRotation(direction)));
        }
        std::set<const engine::SceneObject*> now;
        const engine::Transform* parent = tower.AmmoParent();
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            const engine::SceneObject& projectile = parent->GetChild(i)->Object();
            if (projectile.ActiveSelf()) {
                now.insert(&projectile);
                shots += flying.count(&projectile) == 0 ? 1 : 0;
            }
        }
        const bool returned = std::any_of(flying.begin(), flying.end(),
                                          [&](const engine::SceneObject* p) { return now.count(p) == 0; });
        flying = std::move(now);
        if (const Enemy* e = watched.Get(); e != nullptr && e->hp < lastHp) {
            hits += lastHp - e->hp;
            hitsWithAReturn += returned ? lastHp - e->hp : 0;
            lastHp = e->hp;
        }
    });
    ASSERT_TRUE(play.RunUntil(
        [&] {
            const Enemy* e = watched.Get();
            return e == nullptr || e->isDead;
        },
        30.0))
        << "the enemy still has " << lastHp << " of " << startHp << " hit points";
    play.OnEveryFrame({});
    EXPECT_EQ(hits, startHp);
    EXPECT_EQ(hitsWithAReturn, hits) << "a hit landed without a projectile of the tower ending its flight";
    EXPECT_GE(shots, startHp);
    EXPECT_GE(worstAim, 0.0f) << "the enemy was not followed for half a second";
    // A tenth of the way each physics step trails a walking enemy by several degrees.
    EXPECT_LT(worstAim, 15.0f);
}

}  // namespace
}  // namespace stackfort::test
