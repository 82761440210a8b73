/*
 * Runs worlds through scene changes and checks when a change happens, what survives it and what a
 * failed one leaves behind. A load requested between frames takes effect within the call, one
 * requested during a frame waits for its end, and a background load becomes ready first and is
 * swapped in later, once allowed. The build order in the test data has three entries: First,
 * Second and a scene with broken syntax. Tracker components write their creation and destruction
 * to a shared log, which the tests clear just before the step they examine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/resources/SceneManager.h"
#include "engine/services/BackgroundFileWriter.h"
#include "engine/services/LogCapture.h"
#include "tests/engine/resources/ResourceTest.h"
#include "tests/support/TempDirectory.h"

using engine::SceneLoadOperation;
using engine::SceneManager;
using engine::SceneObject;
using engine::World;
using Labels = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Loads a scene from its update, once, to show where in the frame the swap happens.
struct SceneSwitcher : engine::ComponentOf<SceneSwitcher> {
    static constexpr const char* kTypeName = "SceneSwitcher";
    int index = -1;
    void OnUpdate() override {
        // A negative index means that no switch is wanted.
        if (index >= 0) {
            SceneManager::Current().LoadScene(index);
            // Makes the request happen once. Touching the component after the call works because
            // the swap waits for the end of the frame, so it is still alive here.
            index = -1;
        }
    }
    // Marks the late update in the same log as the Tracker entries, so the order of the two can be
    // compared.
    void OnLateUpdate() override { Tracker::Log().push_back("late"); }
};

// Allows a held load from its update in a chosen frame.
struct Releaser : engine::ComponentOf<Releaser> {
    static constexpr const char* kTypeName = "Releaser";
    std::shared_ptr<SceneLoadOperation> operation;
    std::uint64_t inFrame = 0;
    void OnUpdate() override {
        // Tests for the exact frame, so the load is released in that one and not before.
        if (operation && engine::Clock::Current().FrameCount() == inFrame) {
            operation->AllowSceneActivation(true);
        }
    }
};

class SceneManagerTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // The log is static and would otherwise still hold entries from an earlier test.
        Tracker::Log().clear();
    }
    static std::vector<std::string> RootNames(const World& world) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < world.RootCount(); ++i) {
            names.push_back(world.Root(i).Name());
        }
        return names;
    }
};

TEST_F(SceneManagerTest, LoadKeepsSurvivorsAndReplacesTheRest) {
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    EXPECT_EQ(scenes.SceneCountInBuildOrder(), 3);
    ASSERT_TRUE(scenes.LoadScene(0));
    // Checked without a step in between: outside a frame the load is complete when the call
    // returns.
    EXPECT_EQ(RootNames(world), (Labels{"Boot", "Level1"}));
    EXPECT_EQ(scenes.ActiveSceneIndex(), 0);
    EXPECT_EQ(scenes.ActiveSceneName(), "First");
    SceneObject* boot = world.Find("Boot");
    world.Step(kFrame);
    // Drops the entries of the first load, so that the log below shows only what the second one
    // does.
    Tracker::Log().clear();

    ASSERT_TRUE(scenes.LoadScene(1));
    // The old scene is destroyed, parent before child, before the new one is created. Boot does
    // not appear, since it is neither destroyed nor built again.
    EXPECT_EQ(Tracker::Log(), (Labels{"Level1:Destroy", "Level1Child:Destroy", "Level2:Create"}));
    EXPECT_EQ(RootNames(world), (Labels{"Boot", "Level2"}));
    EXPECT_EQ(world.Find("Boot"), boot);
    EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
    EXPECT_EQ(scenes.ActiveSceneName(), "Second");
    EXPECT_EQ(scenes.ActiveScenePath(), "Scenes/Second");

    // A reload builds the scene anew from its file.
    SceneObject* level2 = world.Find("Level2");
    Tracker::Log().clear();
    ASSERT_TRUE(scenes.ReloadActive());
    EXPECT_EQ(Tracker::Log(), (Labels{"Level2:Destroy", "Level2:Create"}));
    EXPECT_NE(world.Find("Level2"), level2);
    EXPECT_EQ(world.Find("Boot"), boot);
    EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
}

TEST_F(SceneManagerTest, TheNextSceneStartsOnlyOnceTheFilesHandedToTheWriterAreWritten) {
    engine::TempDirectory dir;
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    ASSERT_TRUE(scenes.LoadScene(0));
    // Big enough that writing and syncing it takes far longer than a scene load.
    const std::vector<std::uint8_t> bytes(std::size_t{32} << 20, 7);
    const auto file = dir.Path() / "savedGame.bin";
    engine::BackgroundFileWriter::Instance().Write(file, bytes);

    // Nothing here waits for the writer, so the load itself has to do so before it returns.
    ASSERT_TRUE(scenes.ReloadActive());

    std::error_code ec;
    // The overload with an error code returns the largest possible value on failure, so a missing
    // file fails the comparison instead of throwing.
    EXPECT_EQ(std::filesystem::file_size(file, ec), bytes.size()) << ec.message();
}

TEST_F(SceneManagerTest, LoadDuringAFrameHappensAtItsEnd) {
    World world;
    SceneManager::Of(world).LoadScene(1);
    auto& switcher = world.CreateObject("Switcher").AddComponent<SceneSwitcher>();
    // Steps once with index still -1, so no load is requested; the entries this frame leaves are
    // cleared before the one that matters.
    world.Step(kFrame);
    Tracker::Log().clear();
    switcher.index = 0;

    world.Step(kFrame);
    // The old scene finished its frame (late update) before it was destroyed.
    EXPECT_EQ(Tracker::Log(),
              (Labels{"late", "Level2:Destroy", "Boot:Create", "Level1:Create", "Level1Child:Create"}));
    EXPECT_EQ(SceneManager::Of(world).ActiveSceneName(), "First");
    // Switcher was not marked to be kept, so it goes with the old scene, and the reference to its
    // component must not be used from here on.
    EXPECT_EQ(world.Find("Switcher"), nullptr);
}

TEST_F(SceneManagerTest, BadRequestsKeepTheCurrentScene) {
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadScene(1);
    Tracker::Log().clear();
    engine::LogCapture log;

    // Valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(scenes.LoadScene(3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No scene at build index 3 (the build order has 3)"));
    EXPECT_FALSE(scenes.LoadScene(-1));
    // This index is in range; the load fails only when the file is parsed.
    EXPECT_FALSE(scenes.LoadScene(2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Syntax.json: line 4, column 18"));
    // Refused for its '..' alone, although the path would lead to the existing scene First.
    EXPECT_FALSE(scenes.LoadScene("Scenes/../Scenes/First"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'..'"));

    // A refused request must not stay pending and take effect at the end of a later frame.
    world.Step(kFrame);
    EXPECT_TRUE(Tracker::Log().empty());
    EXPECT_EQ(RootNames(world), (Labels{"Level2"}));
    EXPECT_EQ(scenes.ActiveSceneName(), "Second");

    World fresh;
    // A new world has no active scene that could be loaded again.
    EXPECT_FALSE(SceneManager::Of(fresh).ReloadActive());
}

TEST_F(SceneManagerTest, HeldLoadWaitsAtNinetyPercentUntilAllowed) {
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadScene(0);
    auto operation = scenes.LoadSceneAsync(1);
    // Has to come before the first step, since a load that is allowed all along is swapped in at
    // the end of frame 2.
    operation->AllowSceneActivation(false);
    EXPECT_EQ(operation->Progress(), 0.0f);
    EXPECT_FALSE(operation->IsDone());

    SceneObject& releaser = world.CreateObject("Releaser");
    // Keeps the object through the swap, which is why it is among the roots afterwards.
    world.KeepAcrossLoads(releaser);
    auto& release = releaser.AddComponent<Releaser>();
    release.operation = operation;
    release.inFrame = 6;
    for (std::uint64_t frame = 1; frame <= 5; ++frame) {
        world.Step(kFrame);
        SCOPED_TRACE(frame);
        EXPECT_EQ(operation->Progress(), 0.9f);
        EXPECT_FALSE(operation->IsDone());
        EXPECT_EQ(scenes.ActiveSceneName(), "First");
        EXPECT_NE(world.Find("Level1"), nullptr);
    }

    world.Step(kFrame);  // frame 6: allowed in its update, swapped at its end
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Second");
    // Objects that were kept come first, in their old order, and the new scene's roots follow.
    EXPECT_EQ(RootNames(world), (Labels{"Boot", "Releaser", "Level2"}));
    // The swap at the end of frame 6 still counts as frame 6, not as the start of frame 7.
    EXPECT_EQ(Need(Need(world.Find("Level2")).GetComponent<Tracker>()).createdInFrame, 6u);
}

struct Activation {
    // Stays 0 if Level2 never appears, which matches none of the expected frames.
    std::uint64_t frame = 0;      // in which the new scene's components were created
    std::vector<float> progress;  // after each frame
};

// A background load requested before frame 1, optionally held until just before frame 4.
Activation RunBackgroundLoad(bool holdUntilFrame4) {
    // A world of its own for each call, so frames count from 1 again.
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadScene(0);
    auto operation = scenes.LoadSceneAsync(1);
    if (holdUntilFrame4) {
        operation->AllowSceneActivation(false);
    }
    Activation result;
    for (int frame = 1; frame <= 5; ++frame) {
        if (holdUntilFrame4 && frame == 4) {
            // Step 4 has not begun, so the new components are created while the frame count is
            // still 3.
            operation->AllowSceneActivation(true);  // between frames: at once
        }
        world.Step(kFrame);
        result.progress.push_back(operation->Progress());
    }
    if (SceneObject* level2 = world.Find("Level2")) {
        result.frame = Need(level2->GetComponent<Tracker>()).createdInFrame;
    }
    return result;
}

TEST_F(SceneManagerTest, ActivationFrameIsTheSameOnEveryRun) {
    // Ready at the end of frame 1 whatever the worker's speed; allowed all along, the swap is at
    // the end of frame 2.
    for (int run = 0; run < 3; ++run) {
        // Loads in a worker can finish early or late, so the runs are repeated to expose a result
        // that depends on its timing.
        const Activation allowed = RunBackgroundLoad(false);
        EXPECT_EQ(allowed.frame, 2u);
        EXPECT_EQ(allowed.progress, (std::vector<float>{0.9f, 1, 1, 1, 1}));
        const Activation held = RunBackgroundLoad(true);
        EXPECT_EQ(held.frame, 3u);
        // The first three samples are taken while the load is held; the fourth follows the
        // release, so it is already 1.
        EXPECT_EQ(held.progress, (std::vector<float>{0.9f, 0.9f, 0.9f, 1, 1}));
    }
}

TEST_F(SceneManagerTest, BackgroundLoadOfABrokenSceneFailsAndKeepsTheOldOne) {
    World world;
    SceneManager& scenes = SceneManager::Of(world);
    scenes.LoadScene(1);
    engine::LogCapture log;

    auto broken = scenes.LoadSceneAsync(2);
    // The fault is found in the background and reported at the end of this frame, through both the
    // operation and the log.
    world.Step(kFrame);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_NE(broken->Error().find("line 4, column 18"), std::string::npos) << broken->Error();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot load scene 'Broken/Syntax'"));

    auto missing = scenes.LoadSceneAsync(9);
    // There is no scene at index 9 to load, so the operation comes back already finished, without
    // a step.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    world.Step(kFrame);
    EXPECT_EQ(RootNames(world), (Labels{"Level2"}));
    // A failed load is done but never reaches 1, so waiting code has to look at IsDone and not at
    // the progress.
    EXPECT_EQ(broken->Progress(), 0.0f);
}

TEST_F(SceneManagerTest, PendingLoadEndsSafelyWithItsWorld) {
    std::shared_ptr<SceneLoadOperation> operation;
    {
        World world;
        operation = SceneManager::Of(world).LoadSceneAsync(1);
        // Held, so the load is ready but still pending when its world is destroyed.
        operation->AllowSceneActivation(false);
        world.Step(kFrame);
        EXPECT_EQ(operation->Progress(), 0.9f);
    }
    operation->AllowSceneActivation(true);  // the manager is gone: nothing happens
    // Nobody is left to finish the operation, so it stays undone for good; code that outlives the
    // world must not wait for it.
    EXPECT_FALSE(operation->IsDone());
}

}  // namespace
