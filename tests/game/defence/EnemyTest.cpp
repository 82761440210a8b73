/*
 * Releases enemies onto a short bent path in a test world and checks what hits, deaths and
 * arrivals do to them, to the player's data and to the base. A test first builds an island with
 * its path, then releases an enemy, advances the world's clock by hand, and reads the result.
 * Experience, sword level and the bridge count live in the shared DataController::gameData, so
 * experience is compared with a value read earlier in the same test. An enemy is destroyed once it
 * is finished, so tests that wait that long watch it through a WeakRef instead of the plain
 * reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/WeakRef.h"
#include "engine/physics/Collider.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/ui/Image.h"
#include "game/core/DataController.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/islands/TestingManager.h"
#include "tests/game/defence/EnemyFixture.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A straight path of 10 units along +z, then 4 along +x, on the island.
const std::vector<Vec3> kBend{{0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}};

// MakePath has to run before Next, because Next releases from the path that was made last.
class EnemyTest : public EnemyFixture {
protected:
    // The island's first path, set up, with the given sword level.
    void MakePath(int islandIndex, int swordLevel = 0) {
        (*DataController::gameData.playerUpgradeLevels)[0] = swordLevel;
        MakeIsland(islandIndex, {kBend});
        SpawnCheck(false);
    }
    // The next enemy of the path walking; a stronger one (the fourth made) when asked.
    Enemy& Next(bool stronger = false) {
        // Asking for a stronger enemy works on a fresh path. After one earlier Next() the enemy
        // returned here would be the fifth, not the fourth. The three released on the way are not
        // removed, so they share the path with it.
        if (stronger) {
            for (int i = 0; i < 3; ++i) {
                Release();
            }
        }
        Enemy& enemy = Release();
        // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns a reference.
        EXPECT_EQ(enemy.isBoss, stronger);
        return enemy;
    }
    float Experience() const { return DataController::gameData.exp; }
    double Now() const { return world.GetClock().TimeSinceStart(); }
};

// The starting hit points are not a field, since they follow from the island and the strength: 1
// for an ordinary enemy on island 0, and for a stronger one 2 on island 1, 4 on island 2 and 6 on
// island 4.
struct EnemyHitCase {
    const char* name;
    int island;
    bool stronger;
    int swordLevel;
    std::vector<bool> hits;  // true: a sword hit
    // May be negative, as hit points are not clamped at zero: sword level 4 deals 5, and 4 - 5
    // leaves -1.
    int hpLeft;
    bool dead;
};

TEST_F(EnemyTest, HitsTakeOneForATowerAndTheSwordLevelPlusOneForTheSword) {
    const std::vector<EnemyHitCase> cases = {
        {"tower hit on one hit point", 0, false, 0, {false}, 0, true},
        {"sword level 0 deals 1", 1, true, 0, {true}, 1, false},
        {"sword level 2 deals 3, twice kills 6", 4, true, 2, {true, true}, 0, true},
        {"sword level 2 once leaves 3 of 6", 4, true, 2, {true}, 3, false},
        {"three tower hits leave 1 of 4", 2, true, 0, {false, false, false}, 1, false},
        {"overkill goes below zero", 2, true, 4, {true}, -1, true},
    };
    for (const EnemyHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new island for each case starts the count of released enemies again, which the
        // stronger cases depend on.
        MakePath(c.island, c.swordLevel);
        Enemy& enemy = Next(c.stronger);
        for (bool sword : c.hits) {
            enemy.Damage(sword);
        }
        EXPECT_EQ(enemy.hp, c.hpLeft);
        EXPECT_EQ(enemy.isDead, c.dead);
    }
}

TEST_F(EnemyTest, TheBarRunsDownToTheShareOfHitPointsLeftOverASecond) {
    MakePath(2);
    Enemy& enemy = Next(true);
    ASSERT_NE(enemy.HpBarImage(), nullptr);
    const SceneObject* bar = enemy.HpBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(enemy.StartHp(), 4);
    EXPECT_FLOAT_EQ(enemy.HpBarImage()->FillAmount(), 1.0f);
    // One of four hit points goes, so the bar has to run from 1.0 to 3 / 4 = 0.75.
    enemy.Damage(false);
    Advance(0.5);
    const float halfway = enemy.HpBarImage()->FillAmount();
    // Strictly between both ends: a bar that jumped to its new value, or had not started, would
    // fail here.
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.75f);
    // 1.1 s after the hit in total, a little more than the second the bar takes.
    Advance(0.6);
    EXPECT_FLOAT_EQ(enemy.HpBarImage()->FillAmount(), 0.75f);
}

TEST_F(EnemyTest, ADeathGrantsExperienceStopsTheBodyAndLaterHitsChangeNothing) {
    MakePath(1);
    Enemy& enemy = Next(true);
    // Lets the enemy walk first, so that the later check of its place shows that a moving body was
    // stopped.
    Advance(1.0);
    const float before = Experience();
    const std::size_t billsBefore = LyingBills();
    // This enemy has 2 hit points: the first hit leaves 1 and the second kills.
    enemy.Damage(false);
    EXPECT_FALSE(enemy.isDead);
    enemy.Damage(false);
    ASSERT_TRUE(enemy.isDead);
    EXPECT_NEAR(Experience() - before, 0.05f, 1e-6f);
    EXPECT_EQ(LyingBills() - billsBefore, 3u);
    const SceneObject* bar = enemy.HpBar();
    const auto* collider = enemy.GetComponent<engine::Collider>();
    const auto* animator = enemy.GetComponent<engine::AnimationPlayer>();
    ASSERT_TRUE(bar != nullptr && collider != nullptr && animator != nullptr);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_EQ(animator->CurrentState(), "Die");
    const Vec3 fell = enemy.GetTransform().Position();

    // A second projectile landing, and a sword swing, on the dead body.
    enemy.Damage(false);
    enemy.Damage(true);
    // Stays below the two seconds after which a dead body begins to sink, which would change its
    // position too.
    Advance(1.0);
    EXPECT_EQ(enemy.hp, 0);
    EXPECT_NEAR(Experience() - before, 0.05f, 1e-6f);
    EXPECT_EQ(LyingBills() - billsBefore, 3u);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), fell), 1e-5f) << "the body stays where it fell";
}

// Under the kill rule every death counts once towards the next bridge, and is saved; hits on the
// dead body count nothing more.
TEST_F(EnemyTest, EachDeathCountsOnceForTheKillRule) {
    // The settings have to be on disk before the manager that reads them is created.
    engine::TextFile::Write(dataDir.Path() / "remote-config.json",
                            R"({"islandUnlockType": "killbased", "islandUnlockDependencyActive": "true"})");
    world.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    const TestingManager& rule = world.CreateObject("TestingManager").AddComponent<TestingManager>();
    MakePath(0);
    Enemy& first = Next();
    Enemy& second = Next();
    Advance(0.5);
    EXPECT_FLOAT_EQ(rule.BridgeCounter(), 0.0f);
    first.Damage(false);
    ASSERT_TRUE(first.isDead);
    // A hit on the body that is already dead; the count below must still be 1.
    first.Damage(true);
    EXPECT_FLOAT_EQ(rule.BridgeCounter(), 1.0f);
    second.Damage(true);
    ASSERT_TRUE(second.isDead);
    // Reaching the target sets the count back to zero, which alone would look like no kill at all.
    // The flag checked next tells the two apart.
    EXPECT_FLOAT_EQ(DataController::gameData.mainCounter, 0.0f) << "the second kill reached the target 2";
    EXPECT_TRUE(DataController::gameData.bridgeAffordable);
}

TEST_F(EnemyTest, AKillDropsBillsByIslandAndStrengthAboveTheBody) {
    struct EnemyDropCase {
        int island;
        bool stronger;
        std::size_t bills;
    };
    // A stronger enemy drops one bill more than an ordinary one on the same island: 1 and 2 on
    // island 0, 2 and 3 on island 1.
    const std::vector<EnemyDropCase> cases = {{0, false, 1}, {0, true, 2},  {1, false, 2},
                                              {1, true, 3},  {4, false, 2}, {5, true, 3}};
    for (const EnemyDropCase& c : cases) {
        SCOPED_TRACE("island " + std::to_string(c.island) + (c.stronger ? " stronger" : " ordinary"));
        // Bills of the previous case would otherwise be counted in this one.
        levels->active_collider_money.clear();
        // Sword level 9 deals 10, so that a single hit kills in every case.
        MakePath(c.island, 9);
        Enemy& enemy = Next(c.stronger);
        Advance(0.5);
        const Vec3 body = enemy.GetTransform().Position();
        enemy.Damage(true);
        ASSERT_EQ(LyingBills(), c.bills);
        // Checked without advancing the clock, so the bills are still where they were dropped.
        for (const auto& lying : levels->active_collider_money) {
            const SceneObject* bill = lying.Get();
            ASSERT_NE(bill, nullptr);
            EXPECT_TRUE(bill->ActiveSelf());
            EXPECT_LT(glm::distance(bill->GetTransform().Position(), body + Vec3(0.0f, 1.0f, 0.0f)), 1e-4f);
        }
    }
}

TEST_F(EnemyTest, TheDeadBodySinksAfterTwoSecondsAndIsReleasedAfterThree) {
    MakePath(0);
    Enemy& enemy = Next();
    Advance(1.0);
    // The reference `enemy` dangles once the body is destroyed; the weak reference turns false
    // instead.
    const engine::WeakRef<SceneObject> body(&enemy.Object());
    // Read after the release, so this enemy is already out of the stock. Putting it back later
    // would raise the count by one.
    const std::size_t stock = Path().StockCount();
    enemy.Damage(false);
    // The checks fall on both sides of each limit: at 1.9 s the body still lies on the ground, at
    // 2.5 s it is partly sunk, and at 3.1 s it is gone.
    Advance(1.9);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.0f, 1e-5f);
    Advance(0.6);
    ASSERT_TRUE(body);
    EXPECT_LT(body->GetTransform().Position().y, -0.5f);
    EXPECT_GT(body->GetTransform().Position().y, -2.0f);
    Advance(0.6);
    EXPECT_FALSE(body) << "a finished enemy is released";
    EXPECT_EQ(Path().StockCount(), stock) << "and not put back into the stock";
}

TEST_F(EnemyTest, OnlyASwordKillTurnsTheBodyToTheCharacter) {
    for (bool sword : {false, true}) {
        SCOPED_TRACE(sword ? "sword" : "tower");
        MakePath(0);
        Enemy& enemy = Next();
        Advance(1.0);
        const Vec3 at = enemy.GetTransform().Position();
        // Beside the path, so that facing it differs from facing along the path.
        guide->GetTransform().SetPosition(at + Vec3(5.0f, 0.0f, 0.0f));
        const Vec3 heading = enemy.GetTransform().Forward();
        // The facing is read straight after the hit, so the turn has to happen within the call and
        // not over the next frames.
        enemy.Damage(sword);
        const Vec3 facing = enemy.GetTransform().Forward();
        if (sword) {
            // The character stands 5 units along +x from the body, so facing it means a forward
            // vector close to (1, 0, 0).
            EXPECT_GT(facing.x, 0.99f);
        } else {
            EXPECT_LT(glm::distance(facing, heading), 1e-5f);
        }
    }
}

TEST_F(EnemyTest, TheWalkFollowsThePathAtItsSpeedAndFacesEachNextPoint) {
    // Points authored above the ground still walk on it.
    MakeIsland(0, {{{0.0f, 1.5f, -6.0f}, {0.0f, 0.7f, 4.0f}, {4.0f, 0.0f, 4.0f}}});
    SpawnCheck(false);
    const std::vector<Vec3>& path = Path().WaypointPoses();
    ASSERT_EQ(path.size(), 3u);
    for (const Vec3& point : path) {
        EXPECT_EQ(point.y, 0.0f);
    }
    // Built with the enemy's own resolution, so that distances along this curve match those the
    // enemy walks.
    const engine::CatmullRomPath curve(path, Enemy::kPathResolution);
    // Taken before the release, so that speed times elapsed time gives the distance walked from
    // the first point.
    const double start = Now();
    Enemy& enemy = Release();
    const engine::WeakRef<SceneObject> body(&enemy.Object());
    Advance(1.0);
    const auto walked = [&] { return kOrdinarySpeed * static_cast<float>(Now() - start); };
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), curve.PointAtDistance(walked())), 1e-3f);
    EXPECT_GT(enemy.GetTransform().Forward().z, 0.99f) << "turned to the second point";

    // Past the second point it turns to the last within half a second.
    AdvanceUntil(10.0, [&] { return walked() > curve.DistanceOfPoint(1) + 0.05f; });
    Advance(0.55);
    ASSERT_TRUE(body);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), curve.PointAtDistance(walked())), 1e-3f);
    EXPECT_GT(enemy.GetTransform().Forward().x, 0.99f);

    // An arrival releases the enemy at once, without the three seconds a dead body stays, so the
    // time until then is the length of the curve over the speed.
    ASSERT_GT(AdvanceUntil(10.0, [&] { return !body; }), 0.0);
    // The release is noticed only at the end of a frame, hence the tolerance of one and a half
    // frames.
    EXPECT_NEAR(Now() - start, curve.Length() / kOrdinarySpeed, 1.5 * kFrame);
}

TEST_F(EnemyTest, OddIslandsWalkFasterThanTheTemplate) {
    MakePath(3);
    const double start = Now();
    Enemy& enemy = Next();
    EXPECT_FLOAT_EQ(enemy.movementSpeed, kOrdinarySpeed + 1.5f);
    Advance(1.0);
    const engine::CatmullRomPath curve(Path().WaypointPoses(), Enemy::kPathResolution);
    const float walked = (kOrdinarySpeed + 1.5f) * static_cast<float>(Now() - start);
    EXPECT_LT(glm::distance(enemy.GetTransform().Position(), curve.PointAtDistance(walked)), 1e-3f);
}

TEST_F(EnemyTest, TheLastPointStartsNoTurn) {
    MakePath(0);
    Enemy& enemy = Next();
    Advance(1.0);
    const engine::Quat heading = enemy.GetTransform().Rotation();
    // Index 2 is the last of the three points, so there is no next one to face.
    enemy.WpChange(2);
    // Longer than the half second a turn takes, so one that had started would show in full.
    Advance(0.6);
    EXPECT_LT(engine::AngleBetween(enemy.GetTransform().Rotation(), heading), 0.5f);
}

TEST_F(EnemyTest, TheBarFacesAlongMinusZWhicheverWayTheBodyTurns) {
    MakePath(0);
    Enemy& enemy = Next();
    AdvanceUntil(10.0, [&] { return enemy.GetTransform().Forward().x > 0.99f; });
    // The wait above can also end at its time limit, so the turn onto the last leg is confirmed
    // before the bar is judged.
    ASSERT_GT(enemy.GetTransform().Forward().x, 0.99f);
    const SceneObject* bar = enemy.HpBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->GetTransform().Forward().z, -0.99f);
}

TEST_F(EnemyTest, AnArrivalTakesOneBaseHitPointAndGivesNothing) {
    MakePath(1);
    Enemy& enemy = Next();
    const engine::WeakRef<SceneObject> body(&enemy.Object());
    const float before = Experience();
    EXPECT_EQ(HitPoints(), "%100");
    ASSERT_GT(AdvanceUntil(10.0, [&] { return !body; }), 0.0);
    // One hit point of five is a fifth of the bar, which is why the text goes from %100 to %80.
    EXPECT_EQ(spawner->currentHp, MoneySpawner::kBaseHp - 1);
    Advance(1.0);  // the bar's text follows its fill
    EXPECT_EQ(HitPoints(), "%80");
    EXPECT_EQ(Experience(), before);
    EXPECT_EQ(LyingBills(), 0u);
}

TEST_F(EnemyTest, FiveArrivalsBreakTheBase) {
    MakePath(0);
    for (int i = 0; i < 5; ++i) {
        // At most i enemies can have arrived by now, so no more than four before the last release,
        // and five hit points hold that many.
        EXPECT_FALSE(spawner->IsBroken()) << "after " << i << " arrivals";
        Release();
        Advance(0.9);
    }
    // Waits for the enemies still under way, since the last was released only 0.9 s ago.
    ASSERT_GT(AdvanceUntil(10.0, [&] { return Walking().empty(); }), 0.0);
    Advance(0.1);
    EXPECT_TRUE(spawner->IsBroken());
}

}  // namespace
}  // namespace stackfort::test
