#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/resources/Resources.h"
#include "game/defence/Enemy.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// The sword in play, past the tutorial: the character stands by the first island's left enemy
// path while its enemies walk by, and the test watches every swing and every hit.
class SwordPlayTest : public ::testing::Test {
protected:
    static constexpr const char* kPath = "Islands/Island 0/Enemy Paths/Path Left";
    static constexpr double kSpawnRate = 4.0;

    struct Strike {
        double time;
        const Enemy* enemy;
    };
    struct Watched {
        engine::WeakRef<Enemy> enemy;
        int hp;
        float closest;
    };

    // A run on a data folder whose tutorial is done and whose saved sword is at `level`.
    void StartAtSwordLevel(int level) {
        if (play.Running()) {
            play.Quit();
        }
        if (!std::filesystem::exists(temp.Path() / "savedGame.bin")) {
            ASSERT_TRUE(play.Launch());
            ASSERT_TRUE(play.WaitForTheGame());
            play.Quit();
        }
        nlohmann::json settings = play.SavedSettings();
        settings["tutorialCounter"] = 4;
        engine::TextFile::Write(temp.Path() / "settings.json", settings.dump());
        nlohmann::ordered_json record = play.SavedRecord();
        record["playerUpgradeLevels"][0] = level;
        ASSERT_TRUE(play.WriteSavedRecord(record));
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.StartRun());
        swings.clear();
        strikes.clear();
        watched.clear();
        play.OnEveryFrame([this] { Watch(); });
    }

    // A point between the path's third and fourth points, `aside` units off it to the character's
    // side of the island.
    Vec3 BesideThePath(float aside) {
        const Vec3 from = Point(2);
        const Vec3 to = Point(3);
        Vec3 along = to - from;
        along.y = 0.0f;
        const Vec3 across = glm::normalize(Vec3(-along.z, 0.0f, along.x));
        return (from + to) * 0.5f + across * aside;
    }
    Vec3 Point(int index) {
        engine::SceneObject* point = play.Find(std::string(kPath) + "/Point " + std::to_string(index));
        EXPECT_NE(point, nullptr) << "point " << index;
        return point != nullptr ? point->GetTransform().Position() : Vec3(0.0f);
    }
    // The radius of the first island's enemies: the fight reaches an enemy this much farther.
    static float EnemyRadius() {
        const engine::SceneObject* enemy = engine::Resources::LoadTemplate("Prefabs/Enemies/Island0");
        const auto* body = enemy != nullptr ? enemy->GetComponent<engine::CapsuleCollider>() : nullptr;
        EXPECT_NE(body, nullptr);
        return body != nullptr ? body->Radius() : 0.0f;
    }

    // Notes swings that start, hits on the path's enemies and how near each came.
    void Watch() {
        engine::SceneObject* model = play.Find("Player/Model");
        const auto* animator = model != nullptr ? model->GetComponent<engine::AnimationPlayer>() : nullptr;
        if (animator != nullptr) {
            const bool attacking = animator->CurrentState() == "Attack";
            if (attacking && (lastState != "Attack" || animator->NormalizedTime() < lastTime)) {
                swings.push_back(play.Time());
            }
            lastState = animator->CurrentState();
            lastTime = animator->NormalizedTime();
        }
        engine::SceneObject* path = play.Find(kPath);
        if (path == nullptr) {
            return;
        }
        const Vec3 at = play.PlayerPosition();
        for (Enemy* enemy : path->GetComponentsInChildren<Enemy>()) {
            auto known = std::find_if(watched.begin(), watched.end(),
                                      [enemy](const Watched& w) { return w.enemy.Get() == enemy; });
            if (known == watched.end()) {
                watched.push_back({enemy, enemy->hp, 1e9f});
                known = watched.end() - 1;
            }
            for (int hit = enemy->hp; hit < known->hp; ++hit) {
                strikes.push_back({play.Time(), enemy});
            }
            known->hp = enemy->hp;
            if (!enemy->isDead) {
                known->closest = std::min(known->closest,
                                          PlayDriver::GroundDistance(enemy->GetTransform().Position(), at));
            }
        }
    }
    // The enemies that came within `reach` of the character.
    std::vector<const Watched*> CameWithin(float reach) const {
        std::vector<const Watched*> near;
        for (const Watched& w : watched) {
            if (w.closest < reach) {
                near.push_back(&w);
            }
        }
        return near;
    }

    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
    std::vector<double> swings;
    std::vector<Strike> strikes;
    std::vector<Watched> watched;
    std::string lastState;
    float lastTime = 0.0f;
};

TEST_F(SwordPlayTest, AnEnemyInReachIsStruckOncePerSwing) {
    ASSERT_NO_FATAL_FAILURE(StartAtSwordLevel(0));
    ASSERT_TRUE(play.WalkTo(BesideThePath(0.0f)));
    play.StandFor(3.0 * kSpawnRate + 2.0);

    ASSERT_GE(swings.size(), 2u);
    ASSERT_GE(CameWithin(1.0f).size(), 2u);
    // Each swing lands one hit while the blade comes down, and nothing hits between swings.
    for (std::size_t i = 0; i < swings.size(); ++i) {
        const double from = swings[i];
        const double to = i + 1 < swings.size() ? swings[i + 1] : play.Time();
        const auto within = std::count_if(strikes.begin(), strikes.end(), [&](const Strike& s) {
            return s.time > from + 0.1 && s.time < from + 0.45;
        });
        const auto between = std::count_if(strikes.begin(), strikes.end(), [&](const Strike& s) {
            return s.time >= from + 0.45 && s.time <= to;
        });
        EXPECT_EQ(within, 1) << "swing at " << from;
        EXPECT_EQ(between, 0) << "after the swing at " << from;
    }
    EXPECT_EQ(strikes.size(), swings.size());
    // The ordinary ones fall to their one hit point; none that came this near walks on.
    for (const Watched* w : CameWithin(1.0f)) {
        const Enemy* enemy = w->enemy.Get();
        if (enemy != nullptr) {
            EXPECT_TRUE(enemy->isDead || w->hp < enemy->StartHp());
        }
    }
}

TEST_F(SwordPlayTest, TheReachGrowsWithTheSwordLevel) {
    // Halfway between the reach at level 0 (0.6) and at level 4 (1.4), beyond an enemy's width.
    const float radius = EnemyRadius();
    const float aside = 1.0f + radius;
    struct Case {
        int level;
        bool reaches;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {4, true}}) {
        SCOPED_TRACE("sword level " + std::to_string(c.level));
        ASSERT_NO_FATAL_FAILURE(StartAtSwordLevel(c.level));
        ASSERT_TRUE(play.WalkTo(BesideThePath(aside), PlayDriver::Walk{0.1f, 15.0}));
        const std::size_t swingsOnTheWay = swings.size();
        const std::size_t strikesOnTheWay = strikes.size();
        play.StandFor(2.0 * kSpawnRate + 3.0);

        const auto passing = CameWithin(aside + 0.3f);
        ASSERT_GE(passing.size(), 2u);
        for (const Watched* w : passing) {
            ASSERT_GT(w->closest, aside - 0.3f) << "the stand is off the planned distance";
        }
        if (c.reaches) {
            EXPECT_GE(swings.size() - swingsOnTheWay, passing.size());
            EXPECT_GE(strikes.size() - strikesOnTheWay, passing.size());
        } else {
            EXPECT_EQ(swings.size(), swingsOnTheWay);
            EXPECT_EQ(strikes.size(), strikesOnTheWay);
        }
    }
}

}  // namespace
}  // namespace stackfort::test
