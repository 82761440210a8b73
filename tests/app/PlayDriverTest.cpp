#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/TempDirectory.h"

namespace stackfort::test {
namespace {

class PlayDriverTest : public ::testing::Test {
protected:
    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
};

// The walks the money loop's tests are made of: out from where the run starts, across, back.
TEST_F(PlayDriverTest, WalksToPointsOfTheFirstIsland) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    const engine::Vec3 start = play.PlayerPosition();
    // Offsets from the start, each leg in a different screen direction (right and up, left,
    // down, and home again).
    const engine::Vec3 legs[] = {{4, 0, 3}, {-4, 0, 2}, {-1, 0, -3}, {0, 0, 0}};
    engine::Vec3 from = start;
    for (const engine::Vec3& offset : legs) {
        const engine::Vec3 target = start + offset;
        const double before = play.Time();
        ASSERT_TRUE(play.WalkTo(target));
        const double took = play.Time() - before;
        const engine::Vec3 at = play.PlayerPosition();
        EXPECT_LE(PlayDriver::GroundDistance(at, target), 0.35f)
            << "leg to offset " << offset.x << ", " << offset.z;
        // A straight run at the full push of 6 units a second, not a crawl or a detour.
        EXPECT_LE(took, PlayDriver::GroundDistance(from, target) / 6.0f * 1.25f + 0.2f)
            << "leg to offset " << offset.x << ", " << offset.z;
        from = at;
    }
    // Let go: the character stays where it arrived.
    const engine::Vec3 rest = play.PlayerPosition();
    play.StandFor(1.0);
    EXPECT_LE(PlayDriver::GroundDistance(play.PlayerPosition(), rest), 0.05f);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

TEST_F(PlayDriverTest, AWalkThatCannotArriveFailsWithWhereTheCharacterStands) {
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.StartRun());
    const engine::Vec3 start = play.PlayerPosition();
    const auto walked = play.WalkTo(start + engine::Vec3(0, 0, 40), {.tolerance = 0.35f, .timeLimit = 1.0});
    ASSERT_FALSE(walked);
    const std::string message = walked.message();
    EXPECT_NE(message.find("did not get"), std::string::npos) << message;
    EXPECT_NE(message.find("stands at"), std::string::npos) << message;
    // It walked towards the target for the second it had, and let go.
    EXPECT_GT(play.PlayerPosition().z - start.z, 4.0f);
    const engine::Vec3 stopped = play.PlayerPosition();
    play.RunFor(0.5);
    EXPECT_LE(PlayDriver::GroundDistance(play.PlayerPosition(), stopped), 0.05f)
        << "the pointer was released";
}

}  // namespace
}  // namespace stackfort::test
