/*
 * Checks LevelManager's two bill pools, its timed clean-up of dropped bills, its behaviour over a
 * scene reload and its start without design data. Each test steps a world of its own, since the
 * pools are filled in the first frame and the clean-up runs on simulated time. Bills leave a pool
 * from the front and come back at its end; dropped ones lie in active_collider_money in between,
 * and the order of that list decides which go back first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneDump.h"
#include "engine/resources/SceneManager.h"
#include "engine/services/LogCapture.h"
#include "engine/tween/TweenManager.h"
#include "game/core/LevelAssetCreate.h"
#include "game/core/LevelManager.h"
#include "game/core/RunnerSpecs.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr double kLevelFrame = 1.0 / 60.0;

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() { assets.Link("Prefabs").Link("Scriptables"); }

    // A level run state past its first frame.
    LevelManager& Started() {
        auto& manager = world.CreateObject("LevelManager").AddComponent<LevelManager>();
        world.Step(kLevelFrame);
        return manager;
    }
    // Simulated time in frames of 0.1 s.
    void Advance(double seconds) {
        // The small margin keeps rounding in the summed 0.1 steps from adding one more tiny frame.
        // The last frame is cut to what is left, so 0.25 s runs as 0.1, 0.1 and 0.05.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) {
            world.Step(std::min(0.1, seconds - t));
        }
    }
    // Takes dropped bills and lays them in the world, as a dying enemy does.
    static std::vector<SceneObject*> Throw(LevelManager& manager, int count) {
        std::vector<SceneObject*> thrown;
        for (int i = 0; i < count; ++i) {
            SceneObject* bill = manager.ColliderMoneyGet();
            bill->SetActive(true);
            // ColliderMoneyGet does not list the bill as lying; the taker does, at the end, which
            // keeps the list oldest first.
            manager.active_collider_money.emplace_back(bill);
            thrown.push_back(bill);
        }
        return thrown;
    }
    static std::vector<SceneObject*> Lying(const LevelManager& manager) {
        std::vector<SceneObject*> lying;
        for (const auto& entry : manager.active_collider_money) {
            lying.push_back(entry.Get());
        }
        return lying;
    }
    // Counts instead of searching, so that a bill queued twice gives 2 and fails the test.
    static int CountInDropPool(const LevelManager& manager, const SceneObject* bill) {
        int count = 0;
        for (std::size_t i = 0; i < manager.DropMoneyPoolCount(); ++i) {
            count += manager.DropMoneyPoolAt(i) == bill ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order: the world goes first, while its asset root still
    // stands, and the log outlives both.
    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
};

TEST_F(LevelManagerTest, BeforeTheFirstFrameBothPoolsHoldInactiveBillsUnderTheirHolders) {
    auto& manager = world.CreateObject("LevelManager").AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::instance, &manager);
    ASSERT_NE(manager.MoneyParent(), nullptr);
    ASSERT_NE(manager.DropMoneyHolder(), nullptr);
    EXPECT_EQ(manager.MoneyParent(), &world.Find("LevelManager Money Parent")->GetTransform());
    EXPECT_EQ(manager.DropMoneyHolder(), &world.Find("Collider Money Holder")->GetTransform());
    EXPECT_EQ(manager.MoneyPoolCount(), 0u) << "the pools are made before the first frame, not at creation";
    EXPECT_EQ(manager.levelAsset, engine::Resources::LoadAsset<LevelAssetCreate>("Scriptables/LevelAsset"));
    EXPECT_EQ(manager.runnerSpecs, engine::Resources::LoadAsset<RunnerSpecs>("Scriptables/RunnerSpecs"));

    world.Step(kLevelFrame);

    ASSERT_EQ(manager.MoneyPoolCount(), 150u);
    ASSERT_EQ(manager.DropMoneyPoolCount(), 250u);
    // One set takes the bills of both pools, so a size of 150 + 250 = 400 proves that no bill is
    // in a pool twice or in both.
    std::set<const SceneObject*> distinct;
    for (std::size_t i = 0; i < 150; ++i) {
        const SceneObject* bill = manager.MoneyPoolAt(i);
        ASSERT_NE(bill, nullptr);
        EXPECT_FALSE(bill->ActiveSelf());
        EXPECT_EQ(bill->GetTransform().Parent(), manager.MoneyParent());
        EXPECT_EQ(bill->Name(), "Money");
        distinct.insert(bill);
    }
    for (std::size_t i = 0; i < 250; ++i) {
        const SceneObject* bill = manager.DropMoneyPoolAt(i);
        ASSERT_NE(bill, nullptr);
        EXPECT_FALSE(bill->ActiveSelf());
        EXPECT_EQ(bill->GetTransform().Parent(), manager.DropMoneyHolder());
        EXPECT_TRUE(bill->CompareTag("Money"));
        EXPECT_NE(bill->GetComponent<engine::Rigidbody>(), nullptr);
        distinct.insert(bill);
    }
    EXPECT_EQ(distinct.size(), 400u);
    for (const SceneObject* bill : {manager.MoneyPoolAt(0), manager.DropMoneyPoolAt(0)}) {
        const auto* model = bill->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_NE(model, nullptr) << bill->Name() << " has no model";
        // Comparing two channels accepts any green shade, so the model's exact colour can change
        // freely.
        EXPECT_GT(model->color.g, model->color.r) << "a bill is green";
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

// Both pools hand out their bills oldest first and then make new ones, which stay out of the list.
TEST_F(LevelManagerTest, AnEmptyPoolMakesANewBillInsteadOfFailing) {
    LevelManager& manager = Started();
    // Puts both pools behind the same calls, so that one loop checks the same rules for each.
    struct Pool {
        const char* name;
        std::size_t size;
        std::function<SceneObject*()> take;
        std::function<SceneObject*(std::size_t)> at;
        std::function<std::size_t()> count;
        engine::Transform* holder;
    };
    const Pool pools[] = {
        {"money", 150, [&] { return manager.GetMoney(); },
         [&](std::size_t i) { return manager.MoneyPoolAt(i); }, [&] { return manager.MoneyPoolCount(); },
         manager.MoneyParent()},
        {"dropped", 250, [&] { return manager.ColliderMoneyGet(); },
         [&](std::size_t i) { return manager.DropMoneyPoolAt(i); },
         [&] { return manager.DropMoneyPoolCount(); }, manager.DropMoneyHolder()},
    };
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.name);
        // The order is noted before anything is taken, because each take shortens the list.
        std::vector<SceneObject*> pooled;
        for (std::size_t i = 0; i < pool.size; ++i) {
            pooled.push_back(pool.at(i));
        }
        for (std::size_t i = 0; i < pool.size; ++i) {
            ASSERT_EQ(pool.take(), pooled[i]) << "take " << i;
        }
        // The pool is empty now, so this bill is a new one. It must still be inactive and under
        // the holder, like a pooled one.
        SceneObject* extra = pool.take();
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(std::find(pooled.begin(), pooled.end(), extra), pooled.end());
        EXPECT_FALSE(extra->ActiveSelf());
        EXPECT_EQ(extra->GetTransform().Parent(), pool.holder);
        EXPECT_EQ(pool.count(), 0u);
        // The new bill is already handed out, so a further take has to make another instead of
        // giving it out again.
        EXPECT_NE(pool.take(), extra);
    }
}

TEST_F(LevelManagerTest, AReturnedBillIsResetStoppedAndQueuedLastWithoutChangingItsParent) {
    LevelManager& manager = Started();
    SceneObject& stack = world.CreateObject("Stack");
    stack.GetTransform().SetPosition({5, 0, 5});
    SceneObject& bill = *manager.GetMoney();
    // Moves the bill out of its holder, so that the test can tell whether a return puts it back
    // there.
    bill.GetTransform().SetParent(&stack.GetTransform());
    bill.SetActive(true);
    bill.GetTransform().SetPosition({3, 2, 1});
    bill.GetTransform().SetEulerAngles({0, 90, 30});
    // The flight takes 1 s and has run for one frame when the bill is returned, so the return has
    // to stop it.
    engine::TweenManager::For(world).Move(bill.GetTransform(), {10, 0, 0}, 1.0f);
    world.Step(kLevelFrame);

    manager.AddMoneyToPool(bill);
    // Half a second more would carry the bill away from the origin if the tween were still
    // running.
    world.Step(0.5);

    EXPECT_FALSE(bill.ActiveSelf());
    EXPECT_EQ(bill.GetTransform().Parent(), &stack.GetTransform());
    // The parent stands at (5, 0, 5), so a position of zero here means that the reset is made in
    // world space.
    const Vec3 position = bill.GetTransform().Position();
    EXPECT_NEAR(glm::length(position), 0.0f, 1e-5f) << "the flight tween still moves it";
    const engine::Quat rotation = bill.GetTransform().Rotation();
    // A quaternion and its negative are the same turn, so no rotation can show as w = 1 or w = -1.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);
    // One take left 149 bills, so the returned one is number 150 and sits at index 149.
    ASSERT_EQ(manager.MoneyPoolCount(), 150u);
    EXPECT_EQ(manager.MoneyPoolAt(149), &bill);

    manager.AddMoneyToPool(bill);
    EXPECT_EQ(manager.MoneyPoolCount(), 150u) << "a second return must not queue the bill twice";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "returned to the money pool twice"));

    // The 149 bills that stayed in the pool come out before the returned one.
    for (int i = 0; i < 149; ++i) {
        ASSERT_NE(manager.GetMoney(), &bill);
    }
    EXPECT_EQ(manager.GetMoney(), &bill);
}

TEST_F(LevelManagerTest, ADroppedBillComesOutOfItsPoolStillAndDrivenByPhysics) {
    LevelManager& manager = Started();
    SceneObject* next = manager.DropMoneyPoolAt(0);
    ASSERT_NE(next, nullptr);
    auto* body = next->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Leaves the pooled body kinematic and moving, so that the checks below can only hold if
    // taking the bill resets it.
    body->SetKinematic(true);
    body->SetVelocity({1, 2, 3});
    body->SetAngularVelocity({4, 0, 0});

    ASSERT_EQ(manager.ColliderMoneyGet(), next);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Velocity(), Vec3(0.0f));
    EXPECT_EQ(body->AngularVelocity(), Vec3(0.0f));
    EXPECT_FALSE(next->ActiveSelf()) << "the caller activates it once it is placed";
}

// A number of lying bills and how many of them the clean-up sends back after a minute.
struct CleanUpCase {
    int lying;
    int taken;
};

class LevelManagerCleanUpTest : public LevelManagerTest, public ::testing::WithParamInterface<CleanUpCase> {};

TEST_P(LevelManagerCleanUpTest, EveryMinuteTheOldestFifthOfTheLyingBillsGoesBack) {
    const CleanUpCase c = GetParam();
    LevelManager& manager = Started();
    const std::vector<SceneObject*> thrown = Throw(manager, c.lying);

    // Together with the frame run by Started this stays just under 60 s; the 0.4 s that follow
    // carry it past the minute.
    Advance(59.8);
    EXPECT_EQ(manager.active_collider_money.size(), static_cast<std::size_t>(c.lying)) << "too early";
    Advance(0.4);

    // The bills go back from the front of the list, so the rest keep their order.
    const std::vector<SceneObject*> expectedLying(thrown.begin() + c.taken, thrown.end());
    EXPECT_EQ(Lying(manager), expectedLying);
    for (int i = 0; i < c.taken; ++i) {
        EXPECT_FALSE(thrown[static_cast<std::size_t>(i)]->ActiveSelf());
        EXPECT_EQ(CountInDropPool(manager, thrown[static_cast<std::size_t>(i)]), 1);
    }
    // With 14 lying and 2 taken, the pool holds 250 - 14 + 2 = 238.
    EXPECT_EQ(manager.DropMoneyPoolCount(), static_cast<std::size_t>(250 - c.lying + c.taken));
    for (SceneObject* bill : expectedLying) {
        EXPECT_TRUE(bill->ActiveSelf());
    }
}

// A fifth is rounded down: 4 bills give 0, 5 give exactly 1, and 14 give 2 with a remainder of 4.
INSTANTIATE_TEST_SUITE_P(LyingBills, LevelManagerCleanUpTest,
                         ::testing::Values(CleanUpCase{4, 0}, CleanUpCase{5, 1}, CleanUpCase{14, 2}),
                         [](const ::testing::TestParamInfo<CleanUpCase>& param) {
                             return "Lying" + std::to_string(param.param.lying) + "Taken" +
                                    std::to_string(param.param.taken);
                         });

TEST_F(LevelManagerTest, PickedUpBillsLeaveTheCleanUpAndTouchedOnesGoLast) {
    LevelManager& manager = Started();
    // Of these 11 bills one is picked up and one only changes its place, which leaves 10 for the
    // first clean-up.
    const std::vector<SceneObject*> b = Throw(manager, 11);
    manager.ColliderMoneyGetBack(*b[0]);    // picked up
    manager.ChangeMoneyIndexToLast(*b[1]);  // touched with a full stack
    EXPECT_EQ(Lying(manager),
              (std::vector<SceneObject*>{b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[1]}));
    EXPECT_FALSE(b[0]->ActiveSelf());

    Advance(60.2);  // 10 lying: 2 go back
    EXPECT_EQ(Lying(manager), (std::vector<SceneObject*>{b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[1]}));
    // The total is now a little over 120 s, past the second minute and well short of the third.
    Advance(60.0);  // 8 lying: 1 goes back
    EXPECT_EQ(Lying(manager), (std::vector<SceneObject*>{b[5], b[6], b[7], b[8], b[9], b[10], b[1]}));
    // The first bill went back by pick-up and the other three by clean-up, and either way a bill
    // is queued once.
    for (SceneObject* bill : {b[0], b[2], b[3], b[4]}) {
        EXPECT_EQ(CountInDropPool(manager, bill), 1) << bill->Path();
    }

    manager.ColliderMoneyGetBack(*b[0]);
    EXPECT_EQ(CountInDropPool(manager, b[0]), 1) << "a second return must not queue the bill twice";
}

TEST_F(LevelManagerTest, AReloadMakesNewPoolsAndKeepsTheGameState) {
    // The scene holds nothing but the manager, so the holders and bills in the world are its own
    // work.
    assets.Write(
        "Scenes/Run.json",
        R"({"name": "Run", "objects": [{"name": "Level", "components": [{"type": "LevelManager"}]}]})");
    engine::SceneManager& scenes = engine::SceneManager::Of(world);
    ASSERT_TRUE(scenes.LoadScene("Scenes/Run"));
    world.Step(kLevelFrame);
    ASSERT_NE(LevelManager::instance, nullptr);
    // A weak reference can be asked whether the bill still exists after the reload, where a plain
    // pointer would dangle.
    const engine::WeakRef<SceneObject> firstBill(LevelManager::instance->MoneyPoolAt(0));
    // The state is static and belongs to no instance, so the new manager must leave it as it finds
    // it.
    LevelManager::gameState = GameState::Failed;

    ASSERT_TRUE(scenes.ReloadActive());
    world.Step(kLevelFrame);

    EXPECT_FALSE(firstBill) << "the old scene's bills must be gone with it";

    ASSERT_NE(LevelManager::instance, nullptr);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    EXPECT_EQ(LevelManager::instance->MoneyPoolCount(), 150u);
    EXPECT_EQ(LevelManager::instance->DropMoneyPoolCount(), 250u);
    // Counts the root objects by name, since a holder left over from the old scene would show up
    // as a second one.
    int holders = 0;
    for (std::size_t i = 0; i < world.RootCount(); ++i) {
        holders += world.Root(i).Name() == "LevelManager Money Parent" ? 1 : 0;
    }
    EXPECT_EQ(holders, 1) << "the old scene's holder and bills must be gone";
    const auto dump = engine::SceneDump::ToJson(world);
    EXPECT_EQ(dump["statics"]["LevelManager"]["gameState"], "Failed");
}

TEST_F(LevelManagerTest, MissingDesignDataIsReportedAndPlayGoesOnWithStandIns) {
    // This second, empty root takes over as resource root before the manager is made, so the
    // manager's loads find nothing. Declared last, it is also destroyed before the fixture's own
    // root.
    GameAssetRoot empty;
    LevelManager& manager = Started();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Prefabs/Money\" did not load"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Prefabs/Money_Collider\" did not load"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Scriptables/RunnerSpecs\" did not load"));
    ASSERT_NE(manager.runnerSpecs, nullptr);
    EXPECT_EQ(manager.runnerSpecs->oneSidedEvolutionNames.size(), 4u);
    ASSERT_NE(manager.levelAsset, nullptr);
    EXPECT_EQ(manager.MoneyPoolCount(), 150u);
    // Bills made without their prefabs must still go through a take and a return like ordinary
    // ones.
    SceneObject* dropped = manager.ColliderMoneyGet();
    ASSERT_NE(dropped, nullptr);
    manager.ColliderMoneyGetBack(*dropped);
    ASSERT_NE(manager.GetMoney(), nullptr);
}

}  // namespace
}  // namespace stackfort::test
