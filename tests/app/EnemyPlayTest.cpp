#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/defence/Enemy.h"
#include "game/economy/MoneySpawner.h"
#include "game/player/Player.h"
#include "tests/app/FreshInstallPlay.h"

namespace stackfort::test {
namespace {

// The first enemies of a fresh install, played through the pointer past the tutorial's first
// tower and the guide to the bridge.
constexpr const char* kPaths = "Islands/Island 0/Enemy Paths";
constexpr double kSpawnRate = 4.0;

class EnemyPlayTest : public FreshInstallPlay {
protected:
    engine::Vec3 CameraPoint() const { return Player::instance->cameraFollower->Position(); }
};

TEST_F(EnemyPlayTest, TheFirstEnemyOfTheFirstIslandStartsTheKillEnemyStepOnce) {
    ASSERT_NO_FATAL_FAILURE(BuildTheFirstTowerAndWatchTheBridge());
    // The guide's return raised the spawn check: the first release comes within one rate.
    const double checked = play.Time();
    ASSERT_TRUE(play.RunUntil([] { return GameManager::TutorialCounter() == 4; }, kSpawnRate + 0.1));
    EXPECT_GE(play.Time() - checked, kSpawnRate - 2.0 - 0.1);
    EXPECT_EQ(SavedTutorialCounter(), 4);
    EXPECT_EQ(play.TextAt(kTutorialMessage), "Kill Enemy");
    EXPECT_TRUE(Get(kTutorialMessage).ActiveInHierarchy());

    // The guide goes to where the first path's enemies come from, then back to the character.
    const engine::Vec3 lookout =
        PositionOf(std::string(kPaths) + "/Path Left") + engine::Vec3(0.0f, 0.0f, -6.0f);
    ASSERT_TRUE(
        play.RunUntil([&] { return PlayDriver::GroundDistance(CameraPoint(), lookout) < 0.1f; }, 3.0));
    EXPECT_EQ(LevelManager::gameState, GameState::TutorialPlaying);
    ASSERT_TRUE(play.RunUntil([] { return LevelManager::gameState == GameState::Normal; }, 5.0));

    // Later releases leave the tutorial where it is.
    play.StandFor(2.0 * kSpawnRate);
    EXPECT_EQ(SavedTutorialCounter(), 4);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

TEST_F(EnemyPlayTest, BothPathsReleaseAtTheirRateFromTheEdgeAndArrivalsWearTheBaseDown) {
    ASSERT_NO_FATAL_FAILURE(BuildTheFirstTowerAndWatchTheBridge());
    // Every enemy of the first island as it is first seen walking, and how it ended.
    struct Seen {
        engine::WeakRef<Enemy> enemy;
        std::string path;
        std::string name;
        double time;
        engine::Vec3 at;
        bool isBoss;
        bool died = false;
        bool arrived = false;
    };
    std::vector<Seen> seen;
    // By path and name: a released enemy's memory may hold a later one.
    std::set<std::string> known;
    const std::vector<std::string> paths = {std::string(kPaths) + "/Path Left",
                                            std::string(kPaths) + "/Path Right"};
    play.OnEveryFrame([&] {
        for (Seen& s : seen) {
            if (const Enemy* enemy = s.enemy.Get()) {
                s.died = enemy->isDead;
            } else if (!s.died) {
                s.arrived = true;
            }
        }
        for (const std::string& path : paths) {
            const engine::SceneObject& holder = Get(path);
            for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
                Enemy* enemy = holder.Child(i).GetComponent<Enemy>();
                if (enemy == nullptr || !enemy->Object().ActiveSelf() ||
                    !known.insert(path + "/" + enemy->Object().Name()).second) {
                    continue;
                }
                seen.push_back({enemy, path, enemy->Object().Name(), play.Time(),
                                enemy->GetTransform().Position(), enemy->isBoss});
            }
        }
    });
    play.StandFor(4.0 * kSpawnRate + 1.0);
    play.OnEveryFrame({});

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const engine::Vec3 start = PositionOf(path + "/Point 0");
        std::vector<const Seen*> released;
        for (const Seen& s : seen) {
            if (s.path == path) {
                released.push_back(&s);
            }
        }
        ASSERT_GE(released.size(), 4u);
        for (std::size_t k = 0; k < released.size(); ++k) {
            const Seen& s = *released[k];
            EXPECT_EQ(s.name, "Enemy: " + std::to_string(k + 1));
            EXPECT_EQ(s.isBoss, (k + 1) % 4 == 0) << s.name;
            EXPECT_LT(PlayDriver::GroundDistance(s.at, start), 0.2f) << s.name << " appears at the edge";
            EXPECT_NEAR(s.at.y, 0.0f, 1e-3f) << s.name;
            if (k > 0) {
                EXPECT_NEAR(s.time - released[k - 1]->time, kSpawnRate, PlayDriver::kFrameTime * 1.5)
                    << s.name;
            }
        }
    }
    // Nothing else takes the base's hit points: one for every enemy that reached it alive.
    const int arrivals =
        static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.arrived; }));
    EXPECT_GE(arrivals, 1);
    const auto* base = Get("Islands/Island 0/Generator").GetComponent<MoneySpawner>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->currentHp, std::max(MoneySpawner::kBaseHp - arrivals, 0));

    // Arrivals go on until the fifth breaks the base: its bar reads %0 and its label asks for
    // the repair.
    const std::string generator = "Islands/Island 0/Generator";
    ASSERT_TRUE(play.RunUntil([&] { return base->IsBroken(); }, 8.0 * kSpawnRate));
    EXPECT_EQ(base->currentHp, 0);
    play.StandFor(1.2);
    EXPECT_EQ(play.TextAt(generator + "/HealthBar/Canvas/Percent"), "%0");
    EXPECT_EQ(play.TextAt(generator + "/Label/Canvas/Info"), "Repair");
}

}  // namespace
}  // namespace stackfort::test
