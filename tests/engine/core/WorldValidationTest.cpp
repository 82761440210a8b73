/*
 * Breaks the internal lists of a running World on purpose and checks that validation names the
 * damage. A helper copies the lists, a table entry damages one of them, Validate returns a text,
 * and the copy is put back before anything is asserted or destroyed. The last test takes the other
 * route, where Step itself runs the validation and passes the problem to a handler. Both start
 * from a scene of two started components.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Validation.h"
#include "tests/engine/core/EventLog.h"

namespace engine {

// Reaches the world's lists so that a test can break them the way a faulty change to World
// would, and put them back before the world goes.
class WorldTestAccess {
public:
    // Holds copies of the containers but not of what they point to. No component or object may be
    // created or destroyed between Save and Restore, or the restored pointers would no longer
    // match the world.
    struct Lists {
        std::map<int, std::vector<Component*>> live;
        std::array<std::map<int, std::vector<Component*>>, 3> hooked;
        std::size_t liveCount;
        std::vector<Component*> pendingStarts;
        std::vector<std::weak_ptr<void>> pendingDestroyObjects;
        std::vector<SceneObject*> pendingDestroyObjectPtrs;
    };
    static Lists Save(const World& world) {
        // The values are matched to the fields of Lists by position, so the order here must follow
        // the declaration.
        return Lists{world.live_,
                     world.hooked_,
                     world.liveCount_,
                     world.pendingStarts_,
                     world.pendingDestroyObjects_,
                     world.pendingDestroyObjectPtrs_};
    }
    static void Restore(World& world, const Lists& lists) {
        world.live_ = lists.live;
        world.hooked_ = lists.hooked;
        world.liveCount_ = lists.liveCount;
        world.pendingStarts_ = lists.pendingStarts;
        world.pendingDestroyObjects_ = lists.pendingDestroyObjects;
        world.pendingDestroyObjectPtrs_ = lists.pendingDestroyObjectPtrs;
    }
    // Gives a reference into the world's own list for execution order 0, where the test's
    // recorders are, so edits take effect at once.
    static std::vector<Component*>& Live(World& world) { return world.live_[0]; }
    static std::size_t& LiveCount(World& world) { return world.liveCount_; }
    // Those of execution order 0 whose OnUpdate the frame calls.
    static std::vector<Component*>& Updating(World& world) { return world.hooked_[World::kUpdateList][0]; }
    static std::vector<Component*>& PendingStarts(World& world) { return world.pendingStarts_; }
    // Queues the object without marking it destroyed, which is the mismatch one case looks for.
    // Without the token the two parallel lists have lengths 1 and 0, the mismatch of the other
    // case.
    static void QueueObjectDestroy(World& world, SceneObject& object, bool withToken) {
        world.pendingDestroyObjectPtrs_.push_back(&object);
        if (withToken) {
            world.pendingDestroyObjects_.push_back(object.LifeToken());
        }
    }
};

}  // namespace engine

using engine::World;
using engine::WorldTestAccess;

namespace {

// Two started objects of one component each: the lists hold something to break.
struct StartedWorld {
    // Members are destroyed in reverse order of declaration, so the log has to stay above the
    // world.
    std::vector<std::string> log;  // outlives the world, whose destruction still writes to it
    World world;
    engine::SceneObject& a = world.CreateObject("A");
    engine::SceneObject& b = world.CreateObject("B");
    StartedWorld() {
        a.AddComponent<Recorder>(&log, "a");
        b.AddComponent<Recorder>(&log, "b");
        // One step gets both components started, so nothing waits to start and both the live list
        // and the update list hold A's recorder, then B's.
        world.Step(0.02);
    }
};

struct Corruption {
    const char* name;
    std::function<void(StartedWorld&, Recorder& stray)> apply;
    // A fragment that must occur somewhere in the reported text, not the whole message.
    const char* reported;
};

void PrintTo(const Corruption& corruption, std::ostream* out) {
    *out << corruption.name;
}

class WorldValidation : public ::testing::TestWithParam<Corruption> {};

TEST_P(WorldValidation, ReportsTheBrokenList) {
    StartedWorld scene;
    // An intact scene must give an empty text first; otherwise a problem found later could not be
    // put down to the corruption.
    ASSERT_EQ(scene.world.Validate(), "");
    const WorldTestAccess::Lists intact = WorldTestAccess::Save(scene.world);
    Recorder stray;  // never part of the world

    GetParam().apply(scene, stray);
    const std::string problem = scene.world.Validate();

    // Has to come before the end of the test, as the lists may hold the address of the stray
    // recorder, which is destroyed before the scene. The world's destructor then walks intact
    // lists.
    WorldTestAccess::Restore(scene.world, intact);
    EXPECT_NE(problem.find(GetParam().reported), std::string::npos) << problem;
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(problem.rfind("world: ", 0), 0u) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, WorldValidation,
    ::testing::Values(
        Corruption{"DuplicateLiveEntry",
                   [](StartedWorld& s, Recorder&) {
                       // The list becomes A, B, A while the count stays at 2, yet the report has
                       // to name the duplicate.
                       WorldTestAccess::Live(s.world).push_back(WorldTestAccess::Live(s.world)[0]);
                   },
                   "(Recorder on 'A') is listed twice"},
        Corruption{"DanglingLiveEntry",
                   [](StartedWorld& s, Recorder& stray) { WorldTestAccess::Live(s.world)[1] = &stray; },
                   "live list entry 1 of execution order 0 is on no object of the world (dangling)"},
        Corruption{"LiveCountOff", [](StartedWorld& s, Recorder&) { ++WorldTestAccess::LiveCount(s.world); },
                   "the live list holds 2 components and 0 holes, but counts 3 and 0"},
        Corruption{"CreatedComponentMissing",
                   [](StartedWorld& s, Recorder&) {
                       // Erasing the entry and lowering the count together keeps the two in
                       // agreement at 1, so the missing component is the fault left to find.
                       WorldTestAccess::Live(s.world).erase(WorldTestAccess::Live(s.world).begin());
                       --WorldTestAccess::LiveCount(s.world);
                   },
                   "Recorder on 'A' is created but missing from the live list"},
        Corruption{"ComponentMissingFromItsHookList",
                   [](StartedWorld& s, Recorder&) {
                       // Leaves one entry, although both recorders are live, enabled and override
                       // the hook: 1 against 2.
                       WorldTestAccess::Updating(s.world).erase(WorldTestAccess::Updating(s.world).begin());
                   },
                   "the hook list 1 holds 1 components, but 2 live enabled ones override that hook"},
        Corruption{"HookListOutOfCreationOrder",
                   [](StartedWorld& s, Recorder&) {
                       // The same two entries in the order B, A: the length is right, so only a
                       // check of the order can notice it.
                       std::swap(WorldTestAccess::Updating(s.world)[0],
                                 WorldTestAccess::Updating(s.world)[1]);
                   },
                   "Recorder on 'A' is out of creation order in the hook list 1 of execution order 0"},
        Corruption{"DanglingHookEntry",
                   [](StartedWorld& s, Recorder& stray) { WorldTestAccess::Updating(s.world)[0] = &stray; },
                   "an entry of the hook list 1 of execution order 0 is not live (dangling or destroyed)"},
        Corruption{"StartedComponentWaitingToStart",
                   [](StartedWorld& s, Recorder&) {
                       // B's recorder was already started by the setup step, so it has no reason
                       // to be in this list.
                       WorldTestAccess::PendingStarts(s.world).push_back(s.b.GetComponent<Recorder>());
                   },
                   "Recorder on 'B' waits to start but is not marked as queued"},
        Corruption{"DanglingPendingStart",
                   [](StartedWorld& s, Recorder& stray) {
                       WorldTestAccess::PendingStarts(s.world).push_back(&stray);
                   },
                   "a pending start is on no object of the world (dangling)"},
        Corruption{
            "PendingDestroyOfObjectNotMarked",
            [](StartedWorld& s, Recorder&) { WorldTestAccess::QueueObjectDestroy(s.world, s.a, true); },
            "'A' waits to be destroyed but is not marked destroyed"},
        Corruption{
            "PendingDestroyWithoutToken",
            [](StartedWorld& s, Recorder&) { WorldTestAccess::QueueObjectDestroy(s.world, s.a, false); },
            "a pending destroy list and its tokens differ in length"}),
    [](const ::testing::TestParamInfo<Corruption>& param) { return std::string(param.param.name); });

// The handler is a plain function with no state of its own, so it collects into this shared
// vector, which the test empties first.
std::vector<std::string> reports;
void Record(std::string_view problem) {
    // Builds an owned string, so the text can still be read after the call that reported it has
    // returned.
    reports.emplace_back(problem);
}

// With validation on, the step that leaves a list broken reports it once, from the outermost
// call, however many nested operations the frame ran.
TEST(WorldValidationSwitch, StepReportsABrokenListOnceThroughTheHandler) {
    StartedWorld scene;
    reports.clear();
    engine::Validation::SetEnabled(true);
    engine::Validation::SetFailureHandler(&Record);
    const WorldTestAccess::Lists intact = WorldTestAccess::Save(scene.world);
    // Raises the count to 3 while the list still holds 2, the same damage as in the LiveCountOff
    // case.
    ++WorldTestAccess::LiveCount(scene.world);

    scene.world.Step(0.02);
    WorldTestAccess::Restore(scene.world, intact);
    engine::Validation::SetEnabled(false);
    // By now the lists are restored and validation is off, so this step must add nothing and the
    // single report belongs to the step before.
    scene.world.Step(0.02);

    // Stops the test here when the size is wrong, so that reports[0] is not read from an empty
    // vector.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("but counts 3"), std::string::npos) << reports[0];
}

}  // namespace
