#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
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

}  // namespace
}  // namespace stackfort::test
