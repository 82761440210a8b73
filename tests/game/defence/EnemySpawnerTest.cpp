/*
 * Runs the enemy spawner in a stepped world and checks when it releases enemies, how it numbers
 * and strengthens them, and where they wait. The first suite builds whole islands and switches
 * spawning through the island's check, as the game's records do. The second sets up a single
 * spawner by hand, to look at its spawn effect and at unusable rates. Timing tests let frames pass
 * until a release shows up, while numbering and tutorial tests call SpawnEnemy directly and need
 * no waiting. Releases are not recorded anywhere; they are worked out from the enemies made and
 * the stock still waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "tests/game/defence/EnemyFixture.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Points are relative to the island. Both routes end at the same point, (0, 0, -1), and differ
// only in the side they come from.
const std::vector<Vec3> kLeft{{-6.0f, 0.0f, -8.0f}, {-3.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -1.0f}};
const std::vector<Vec3> kRight{{6.0f, 0.0f, -8.0f}, {3.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -1.0f}};

class EnemySpawnerTest : public EnemyFixture {
protected:
    // Enemies this path has sent walking so far.
    int Released(std::size_t path = 0) const {
        // Made less waiting gives released: after 25 made and three sent off, 25 - 22 = 3. A
        // top-up raises both counts alike and so leaves the result unchanged, and an enemy made on
        // demand from an empty stock counts at once. The cast keeps the subtraction signed.
        return Path(path).EnemyCounter() - static_cast<int>(Path(path).StockCount());
    }
    // Frames until the path releases one more enemy; the seconds it took, or -1.
    double UntilNextRelease(std::size_t path = 0) {
        // The count is taken before the first frame runs, so a release in that very frame is
        // noticed.
        const int before = Released(path);
        // Ten seconds is well above the default rate of 4, so -1 means that the path has stopped
        // releasing and not that the wait was short.
        return AdvanceUntil(10.0, [&] { return Released(path) > before; });
    }
    // Throws instead of returning null, because the callers use the reference straight away;
    // GoogleTest reports the exception as a failure of the running test.
    const SceneObject& StockObject(std::size_t index, std::size_t path = 0) const {
        const SceneObject* enemy = Path(path).StockAt(index);
        if (enemy == nullptr) {
            throw std::runtime_error("stock entry " + std::to_string(index) + " is gone");
        }
        return *enemy;
    }
    const Enemy& Stock(std::size_t index, std::size_t path = 0) const {
        const Enemy* enemy = StockObject(index, path).GetComponent<Enemy>();
        if (enemy == nullptr) {
            throw std::runtime_error("stock entry " + std::to_string(index) + " has no Enemy");
        }
        return *enemy;
    }
};

TEST_F(EnemySpawnerTest, TheFirstReleaseComesAfterTheRateLessTheStartValueThenEveryRate) {
    MakeIsland(0, {kLeft});
    // The start value may lie anywhere in its range, so the test reads it and derives the expected
    // wait. With a rate of 4 and a start of 1.5 the first release is due after 2.5 seconds.
    const float start = Path().SpawnTimer();
    EXPECT_GE(start, 0.0f);
    EXPECT_LE(start, EnemySpawner::kMaxStartTimer);
    SpawnCheck(true);
    const double first = UntilNextRelease();
    // The frame the timer reaches the rate.
    EXPECT_GE(first, Path().spawnRate - start - 1e-4);
    // Releases happen on frame boundaries, so the wait may run over by up to one frame; 1e-4
    // absorbs rounding.
    EXPECT_LE(first, Path().spawnRate - start + kFrame + 1e-4);
    // The start value shortens the first wait alone, so these gaps must each last the full 4
    // seconds.
    for (int i = 0; i < 3; ++i) {
        const double gap = UntilNextRelease();
        EXPECT_GE(gap, 4.0 - 1e-4) << "gap " << i;
        EXPECT_LE(gap, 4.0 + kFrame + 1e-4) << "gap " << i;
    }
}

TEST_F(EnemySpawnerTest, TheTimerHoldsWhileSpawningIsOffAndResumesFromItsValue) {
    MakeIsland(0, {kLeft});
    // Before any spawn check the path does not count.
    const float idle = Path().SpawnTimer();
    Advance(3.0);
    // Exact equality is meant here: a timer that is not counting is not written to, so no rounding
    // can creep in.
    EXPECT_EQ(Path().SpawnTimer(), idle);

    SpawnCheck(true);
    UntilNextRelease();
    Advance(1.5);
    SpawnCheck(false);
    const float held = Path().SpawnTimer();
    // Six seconds is longer than a whole rate, so a timer that went on counting would have
    // released a second enemy by now.
    Advance(6.0);
    EXPECT_EQ(Path().SpawnTimer(), held);
    EXPECT_EQ(Released(), 1);
    SpawnCheck(true);
    const double resumed = UntilNextRelease();
    // With about 1.5 seconds held on the timer, the next release is due after the remaining 2.5,
    // not after a fresh 4.
    EXPECT_NEAR(resumed, 4.0 - held, kFrame + 1e-4);
}

TEST_F(EnemySpawnerTest, EveryFourthEnemyMadeIsStrongerAcrossSetUpsAndTopUps) {
    MakeIsland(2, {kLeft});
    SpawnCheck(false);
    ASSERT_EQ(Path().StockCount(), 25u);
    for (int i = 0; i < 3; ++i) {
        Path().SpawnEnemy();
    }
    // A second check leaves the 22 left in place and appends 25 numbered on.
    SpawnCheck(false);
    // The first check made numbers 1 to 25 and three left, so the stock starts at 4. The second
    // check adds 26 to 50 behind them: 22 + 25 = 47, with number 26 at index 22.
    ASSERT_EQ(Path().StockCount(), 47u);
    EXPECT_EQ(StockObject(0).Name(), "Enemy: 4");
    EXPECT_EQ(StockObject(22).Name(), "Enemy: 26");
    std::vector<std::string> names;
    std::vector<bool> stronger;
    // Name and strength are read before the release, since SpawnEnemy takes the front entry out of
    // the stock.
    while (Path().StockCount() > 0) {
        names.push_back(StockObject(0).Name());
        stronger.push_back(Stock(0).isBoss);
        Path().SpawnEnemy();
    }
    // An empty stock makes one enemy per release.
    for (int i = 0; i < 5; ++i) {
        Path().SpawnEnemy();
        EXPECT_EQ(Path().StockCount(), 0u);
    }
    // Two batches of 25 and five made on demand give 55.
    EXPECT_EQ(Path().EnemyCounter(), 55);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int number = static_cast<int>(k) + 4;
        EXPECT_EQ(names[k], "Enemy: " + std::to_string(number));
        EXPECT_EQ(stronger[k], number % 4 == 0) << names[k];
    }
    // Enemies made on demand never show up in the stock, so they are looked for among the
    // spawner's children. Children without an Enemy are skipped, and numbers up to 50 belong to
    // the batches checked above. Of 51 to 55 only 52 divides by four.
    std::vector<int> strongTopUps;
    for (std::size_t i = 0; i < Path().Object().ChildCount(); ++i) {
        const SceneObject& child = Path().Object().Child(i);
        const Enemy* enemy = child.GetComponent<Enemy>();
        if (enemy == nullptr || !enemy->isBoss) {
            continue;
        }
        const int number = std::stoi(child.Name().substr(std::string("Enemy: ").size()));
        if (number > 50) {
            strongTopUps.push_back(number);
        }
    }
    EXPECT_EQ(strongTopUps, std::vector<int>{52});
}

TEST_F(EnemySpawnerTest, StrengthAndSpeedFollowTheIsland) {
    struct IslandStrength {
        int island;
        int strongerHp;
        float speedAdded;
    };
    // Even islands raise the stronger enemy's hit points to the island number plus 2, so island 4
    // gives 6, and leave speed alone. Odd islands keep 2 hit points and add 1.5 to the speed of
    // both kinds.
    const std::vector<IslandStrength> table = {{0, 2, 0.0f}, {1, 2, 1.5f}, {2, 4, 0.0f}, {3, 2, 1.5f},
                                               {4, 6, 0.0f}, {5, 2, 1.5f}, {6, 8, 0.0f}, {7, 2, 1.5f}};
    for (const IslandStrength& row : table) {
        SCOPED_TRACE("island " + std::to_string(row.island));
        MakeIsland(row.island, {kLeft});
        SpawnCheck(false);
        const Enemy& ordinary = Stock(0);
        // Index 3 is enemy number 4, the first of the stronger ones.
        const Enemy& strong = Stock(3);
        EXPECT_EQ(ordinary.hp, 1);
        EXPECT_FALSE(ordinary.isBoss);
        EXPECT_FLOAT_EQ(ordinary.movementSpeed, kOrdinarySpeed + row.speedAdded);
        EXPECT_EQ(strong.hp, row.strongerHp);
        EXPECT_TRUE(strong.isBoss);
        EXPECT_FLOAT_EQ(strong.movementSpeed, kStrongerSpeed + row.speedAdded);
        EXPECT_EQ(ordinary._spawner, &Path());
    }
}

TEST_F(EnemySpawnerTest, EnemiesWaitInactiveAtThePathStartOnTheGround) {
    MakeIsland(0, {{{-6.0f, 2.0f, -8.0f}, {0.0f, 0.0f, -1.0f}}});
    SpawnCheck(false);
    // The first point is two units up, yet the expected start has height 0 above the island: the
    // enemies take x and z from the point but not its height.
    const Vec3 start = kIslandPlace + Vec3(-6.0f, 0.0f, -8.0f);
    for (std::size_t i = 0; i < Path().StockCount(); ++i) {
        const SceneObject& enemy = StockObject(i);
        EXPECT_FALSE(enemy.ActiveSelf());
        EXPECT_LT(glm::distance(enemy.GetTransform().Position(), start), 1e-4f);
        EXPECT_EQ(enemy.ParentObject(), &Path().Object());
    }
}

TEST_F(EnemySpawnerTest, APathWithoutPointsMakesItsEnemiesAtTheSpawnerAndNeverReleases) {
    MakeIsland(0, {{}});
    Path().GetTransform().SetPosition(Vec3(1.0f, 0.0f, 2.0f));
    SpawnCheck(true);
    ASSERT_EQ(Path().StockCount(), 25u);
    EXPECT_LT(glm::distance(StockObject(0).GetTransform().Position(), Vec3(1.0f, 0.0f, 2.0f)), 1e-4f);
    // Ten seconds would cover at least two releases at the default rate, so an untouched stock
    // shows that the path is not sending anything.
    Advance(10.0);
    EXPECT_EQ(Path().StockCount(), 25u);
    EXPECT_EQ(Released(), 0);
}

TEST_F(EnemySpawnerTest, TheFirstReleaseOnTheFirstIslandAtStepThreeShowsTheEnemyOnce) {
    settings.SetInt("tutorialCounter", 3);
    MakeIsland(0, {kLeft, kRight});
    SpawnCheck(false);
    // Clears moves recorded while the island was set up, so the size check below counts just those
    // the release causes.
    guide->guidedTo.clear();
    // The right path releases first; the guide still goes to the first path of the island.
    Path(1).SpawnEnemy();
    EXPECT_EQ(GameManager::TutorialCounter(), 4);
    ASSERT_EQ(guide->guidedTo.size(), 1u);
    // The guide's target is measured from the path object itself, six units towards -z, and not
    // from the path's first point.
    const Vec3 expected = Path(0).GetTransform().Position() + Vec3(0.0f, 0.0f, -6.0f);
    EXPECT_LT(glm::distance(guide->guidedTo[0], expected), 1e-4f);
    ASSERT_NE(hud->TutorialHolder(), nullptr);
    EXPECT_TRUE(hud->TutorialHolder()->ActiveSelf());
    EXPECT_EQ(hud->TutorialText()->GetText(), "Kill Enemy");

    // The step has moved on to 4, so further releases from either path must not send the guide
    // again.
    Path(0).SpawnEnemy();
    Path(1).SpawnEnemy();
    EXPECT_EQ(GameManager::TutorialCounter(), 4);
    EXPECT_EQ(guide->guidedTo.size(), 1u);
}

TEST_F(EnemySpawnerTest, OtherIslandsAndOtherStepsLeaveTheTutorialAlone) {
    struct Step {
        int island;
        int counter;
    };
    // Each case breaks one condition: the right step on another island, then the steps just before
    // and just after 3 on the first island.
    for (const Step& step : {Step{1, 3}, Step{0, 2}, Step{0, 4}}) {
        SCOPED_TRACE("island " + std::to_string(step.island) + " at step " + std::to_string(step.counter));
        settings.SetInt("tutorialCounter", step.counter);
        MakeIsland(step.island, {kLeft});
        SpawnCheck(false);
        guide->guidedTo.clear();
        Path().SpawnEnemy();
        EXPECT_EQ(GameManager::TutorialCounter(), step.counter);
        EXPECT_TRUE(guide->guidedTo.empty());
    }
}

TEST_F(EnemySpawnerTest, ALongRunKeepsTheNumberOfLiveObjectsBounded) {
    // Two short paths releasing five enemies a second each; the base breaks early and stays
    // broken, and the enemies keep arriving.
    MakeIsland(1, {{{-2.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -1.0f}}, {{2.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -1.0f}}});
    for (std::size_t p = 0; p < 2; ++p) {
        Path(p).spawnRate = 0.2f;
    }
    SpawnCheck(true);
    Advance(20.0);  // past both batches
    // With both batches used up, each release makes its own enemy, so from here on the object
    // count should level off.
    const std::size_t settled = world.AllObjects().size();
    std::size_t most = settled;
    for (int i = 0; i < 10; ++i) {
        Advance(10.0);
        most = std::max(most, world.AllObjects().size());
    }
    // Two paths at five a second for 120 seconds come to about 1200 releases. If enemies were
    // never removed, the later 100 seconds alone would add about a thousand objects, far beyond
    // the margin of 40.
    EXPECT_GT(Released(0) + Released(1), 1000);
    // One enemy more or less on each path is the only change.
    EXPECT_LE(most, settled + 40);
}

}  // namespace
}  // namespace stackfort::test

namespace stackfort::test {
namespace {

// A spawner alone on its path, with a spawn effect of the test's own at "Prefabs/Spawn".
class LoneSpawnerTest : public PresentationFixture {
protected:
    // The templates are written before MakePath loads them by path. The effect does not play on
    // awake, so a playing effect can be put down to a release.
    LoneSpawnerTest() {
        TestEnemyTemplates::Write(assets);
        assets.Write("Prefabs/Spawn.json", R"({"name": "Spawn", "components": [
            {"type": "ParticleSystem", "fields": {"playOnAwake": false, "looping": false}}]})");
    }
    EnemySpawner& MakePath(const std::vector<Vec3>& points, float spawnRate = 4.0f) {
        SceneObject& path = world.CreateObject("Path");
        // The path stays inactive until its rate and points are set, so the spawner becomes active
        // with a complete path. Points are world positions, not offsets from the path at (3, 0,
        // 3).
        path.SetActive(false);
        path.GetTransform().SetPosition(Vec3(3.0f, 0.0f, 3.0f));
        auto& spawner = path.AddComponent<EnemySpawner>();
        spawner.spawnRate = spawnRate;
        for (std::size_t i = 0; i < points.size(); ++i) {
            SceneObject& point = world.CreateObject("Point " + std::to_string(i), &path.GetTransform());
            point.GetTransform().SetPosition(points[i]);
            spawner.waypoints.push_back(&point.GetTransform());
        }
        path.SetActive(true);
        // The templates are handed over before SetStart; on return the stock is there and the path
        // releases without a spawn check.
        spawner.SetSpawning(engine::Resources::LoadTemplateRef(TestEnemyTemplates::kOrdinary),
                            engine::Resources::LoadTemplateRef(TestEnemyTemplates::kStronger), true, nullptr);
        spawner.SetStart();
        return spawner;
    }
    // Gives null both when there is no effect object and when it has no particle system, so one
    // assertion in a test covers both.
    static const engine::ParticleSystem* Effect(const EnemySpawner& spawner) {
        return spawner.spawnParticle != nullptr
                   ? spawner.spawnParticle->GetComponent<engine::ParticleSystem>()
                   : nullptr;
    }
};

TEST_F(LoneSpawnerTest, TheEffectStandsAtTheFirstPointAndPlaysWhenAnEnemyIsReleased) {
    EnemySpawner& spawner = MakePath({{-4.0f, 0.5f, 7.0f}, {0.0f, 0.0f, 0.0f}});
    const engine::ParticleSystem* effect = Effect(spawner);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(spawner.spawnParticle->ParentObject(), &spawner.Object());
    EXPECT_LT(glm::distance(spawner.spawnParticle->GetTransform().Position(), Vec3(-4.0f, 0.5f, 7.0f)),
              1e-4f);
    EXPECT_FALSE(effect->IsPlaying());
    spawner.SpawnEnemy();
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(LoneSpawnerTest, WithoutPointsTheEffectStandsAtTheSpawner) {
    EnemySpawner& spawner = MakePath({});
    ASSERT_NE(Effect(spawner), nullptr);
    EXPECT_LT(glm::distance(spawner.spawnParticle->GetTransform().Position(), Vec3(3.0f, 0.0f, 3.0f)), 1e-4f);
}

TEST_F(LoneSpawnerTest, ARateThatIsNoPositiveNumberOfSecondsIsReportedAndReleasesEveryFour) {
    // NaN is tried as well because it compares false with everything, so a plain test for "zero or
    // less" would let it through.
    for (float rate : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(rate);
        // The capture starts before the path is made, as the report comes during set-up, and is
        // new for each rate, so one rate's message cannot pass for another's.
        const engine::LogCapture captured;
        EnemySpawner& spawner = MakePath({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}}, rate);
        EXPECT_TRUE(captured.Contains(engine::LogLevel::Error, "enemy path 'Path': spawnRate"));
        EXPECT_EQ(spawner.spawnRate, 4.0f);
        const std::size_t stock = spawner.StockCount();
        // 360 frames make six seconds. A start value between 0 and 2 puts the first release at 2
        // to 4 seconds and the next at 6 to 8, so a second one fits only when the start is close
        // to 2.
        for (int frame = 0; frame < 60 * 6; ++frame) {
            world.Step(1.0 / 60.0);
        }
        // Within six seconds of a start value up to 2: one or two releases, not one a frame.
        EXPECT_GE(stock - spawner.StockCount(), 1u);
        EXPECT_LE(stock - spawner.StockCount(), 2u);
        world.Destroy(spawner.Object());
        world.Step(1.0 / 60.0);
    }
}

}  // namespace
}  // namespace stackfort::test
