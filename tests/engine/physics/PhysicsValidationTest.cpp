/*
 * Checks that the physics notices when its own tables are broken and names the slot or pair at
 * fault. The tests build valid tables, damage them by hand, and look for a given text in what
 * Validate returns, where an empty string means nothing is wrong. The roster and the trigger pairs
 * are tried alone first, then along with live components in a stepped scene, and then through the
 * handler that a step reports to. Damage in a scene is put right again, because later steps use
 * the same tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsRoster.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/services/Validation.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine {

// Reaches the physics world's slot tables so that a test can break them the way a faulty change
// to the physics would.
class PhysicsWorldTestAccess {
public:
    // Returns the live roster and not a copy, so what a test writes is what the next Step or
    // Validate sees.
    static PhysicsRoster& Roster(PhysicsWorld& physics) { return *physics.roster_; }
};

}  // namespace engine

using engine::BoxCollider;
using engine::PhysicsRoster;
using engine::PhysicsWorldTestAccess;
using engine::Rigidbody;
using engine::TriggerPairs;
using engine::Vec3;

namespace {

bool Mentions(const std::string& problem, const std::string& text) {
    return problem.find(text) != std::string::npos;
}

// Three colliders and one body, the first collider's shape held by the body, as the physics
// world leaves them after a step. The components are never part of a world: the roster keeps
// pointers and its checks do not follow them.
struct RosterTables {
    // Declared ahead of the roster, which keeps pointers to them: members are destroyed in reverse
    // order, so the components outlive it.
    BoxCollider first, second, third;
    Rigidbody body;
    PhysicsRoster roster;
    RosterTables() {
        // Slots and ids are handed out in order: the colliders get slots 0, 1 and 2 with ids 1, 2
        // and 3. The expected messages below spell these numbers out.
        roster.AddCollider(first);
        roster.AddCollider(second);
        roster.AddCollider(third);
        roster.AddBody(body);
        // An attachment is recorded on both sides. The collider's slot names the body and the
        // owner of its shape, and the body's slot lists the collider in solids. With one side
        // missing, the tables would not validate.
        engine::ColliderSlot& attached = roster.ColliderAt(0);
        attached.body = 0;
        // The id goes with the slot number so that another body found in that slot is not taken
        // for this one.
        attached.bodyId = roster.BodyAt(0).id;
        attached.shapeOwner = 0;
        roster.BodyAt(0).solids = {0};
    }
};

// One way to damage valid tables, with the part of the message it must bring about. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct RosterCorruption {
    const char* name;
    std::function<void(RosterTables&)> apply;
    const char* reported;
};

void PrintTo(const RosterCorruption& corruption, std::ostream* out) {
    *out << corruption.name;
}

class RosterValidation : public ::testing::TestWithParam<RosterCorruption> {};

TEST_P(RosterValidation, ReportsTheBrokenSlot) {
    RosterTables tables;
    // Without this check a message could stem from the setup instead of the damage.
    ASSERT_EQ(tables.roster.Validate(), "");
    GetParam().apply(tables);
    const std::string problem = tables.roster.Validate();
    EXPECT_TRUE(Mentions(problem, GetParam().reported)) << problem;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the prefix.
    EXPECT_EQ(problem.rfind("physics roster: ", 0), 0u) << problem;
}

// Slots count from 0 and collider ids from 1, so the id copied from slot 1 shows up as slot 2
// having id 2. The id 99 lies far above what these few registrations hand out.
INSTANTIATE_TEST_SUITE_P(
    Slots, RosterValidation,
    ::testing::Values(
        RosterCorruption{"EmptiedWithoutFreeing",
                         [](RosterTables& tables) { tables.roster.ColliderAt(2).collider = nullptr; },
                         "collider slot 2 is empty but not listed as free"},
        RosterCorruption{"FreeSlotInUse",
                         [](RosterTables& tables) {
                             // Freeing puts the slot on the free list; writing the pointer back
                             // afterwards makes it both free and in use.
                             tables.roster.FreeCollider(1);
                             tables.roster.ColliderAt(1).collider = &tables.second;
                         },
                         "collider slot 1 is listed as free but in use"},
        RosterCorruption{
            "IdUsedTwice",
            [](RosterTables& tables) { tables.roster.ColliderAt(2).id = tables.roster.ColliderAt(1).id; },
            "collider slot 2 has id 2, which is used twice"},
        RosterCorruption{"IdNotHandedOut", [](RosterTables& tables) { tables.roster.BodyAt(0).id = 99; },
                         "body slot 0 has id 99, which is not handed out yet"},
        RosterCorruption{"AttachedToAnotherBody",
                         [](RosterTables& tables) {
                             // The slot number is that of a real body, but the id beside it is the
                             // collider's own, so the two do not belong together.
                             tables.roster.ColliderAt(1).body = 0;
                             tables.roster.ColliderAt(1).bodyId = tables.roster.ColliderAt(1).id;
                         },
                         "collider slot 1 is attached to body slot 0, which holds another body or none"},
        RosterCorruption{"ShapeOwnerNotListingIt",
                         [](RosterTables& tables) { tables.roster.ColliderAt(1).shapeOwner = 0; },
                         "collider slot 1 has its shape in body slot 0, which does not list it"},
        RosterCorruption{"SolidOwnedElsewhere",
                         [](RosterTables& tables) { tables.roster.BodyAt(0).solids.push_back(2); },
                         "body slot 0 lists collider slot 2, whose shape belongs elsewhere"},
        RosterCorruption{"SolidListedTwice",
                         [](RosterTables& tables) { tables.roster.BodyAt(0).solids.push_back(0); },
                         "body slot 0 lists collider slot 0 twice"}),
    [](const ::testing::TestParamInfo<RosterCorruption>& param) { return std::string(param.param.name); });

// Two touching pairs of the first collider, committed as a step leaves them.
struct PairTables {
    BoxCollider first, second, third;
    PhysicsRoster roster;
    TriggerPairs pairs;
    PairTables() {
        for (BoxCollider* collider : {&first, &second, &third}) {
            roster.AddCollider(*collider);
        }
        // Follows the order of a step: BeginScan, an Add for each touching pair, then Commit. The
        // three lists that Commit takes are not looked at here.
        pairs.BeginScan();
        // Added last pair first and with its ids the wrong way round, 3 before 1. The cases below
        // count on the committed order being ids 1 and 2, then ids 1 and 3.
        pairs.Add(roster.ColliderAt(2).id, 2, roster.ColliderAt(0).id, 0);
        pairs.Add(roster.ColliderAt(0).id, 0, roster.ColliderAt(1).id, 1);
        std::vector<engine::TriggerPair> ended;
        std::vector<int> began, continued;
        pairs.Commit(ended, began, continued);
    }
};

// One change to the committed pairs, which is either damage to be reported or something the check
// has to accept.
struct PairCorruption {
    const char* name;
    std::function<void(PairTables&)> apply;
    const char* reported;  // empty: nothing is wrong
};

void PrintTo(const PairCorruption& corruption, std::ostream* out) {
    *out << corruption.name;
}

class TriggerPairValidation : public ::testing::TestWithParam<PairCorruption> {};

TEST_P(TriggerPairValidation, ReportsTheBrokenPair) {
    PairTables tables;
    ASSERT_EQ(tables.pairs.Validate(tables.roster), "");
    GetParam().apply(tables);
    const std::string problem = tables.pairs.Validate(tables.roster);
    // This case needs its own branch: every string contains the empty one, so Mentions would pass
    // whatever Validate returned.
    if (std::string(GetParam().reported).empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_TRUE(Mentions(problem, GetParam().reported)) << problem;
    }
}

// A key holds the first id in its upper 32 bits and the second in its lower 32, so (3 << 32) | 1
// reads as ids 3 and 1. After the swap the pair with ids 1 and 2 stands at index 1, behind a
// larger key, and is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairValidation,
    ::testing::Values(
        PairCorruption{
            "OutOfOrder",
            [](PairTables& tables) { std::swap(tables.pairs.Touching()[0], tables.pairs.Touching()[1]); },
            "trigger pair 1 (ids 1 and 2) is out of order"},
        PairCorruption{"Repeated",
                       [](PairTables& tables) { tables.pairs.Touching()[1] = tables.pairs.Touching()[0]; },
                       "trigger pair 1 (ids 1 and 2) is listed twice"},
        PairCorruption{
            "IdsReversed",
            [](PairTables& tables) { tables.pairs.Touching()[1].key = (std::uint64_t{3} << 32) | 1; },
            "trigger pair 1 (ids 3 and 1) does not name the first registered collider first"},
        PairCorruption{"ColliderGoneWhileTouching", [](PairTables& tables) { tables.roster.FreeCollider(2); },
                       "trigger pair 1 (ids 1 and 3) still touches, but slots 0 and 2 no longer hold both"},
        PairCorruption{"ColliderGoneAfterItsPairEnded",
                       [](PairTables& tables) {
                           // The mark is what makes the freed slot acceptable; the case above
                           // frees the same collider without it and gets an error.
                           tables.pairs.Touching()[1].ended = true;
                           tables.roster.FreeCollider(2);
                       },
                       ""}),
    [](const ::testing::TestParamInfo<PairCorruption>& param) { return std::string(param.param.name); });

// The back-references between slots and components, checked with the world's components.
TEST(PhysicsWorldValidation, ReportsASlotWhoseColliderNamesAnotherSlotOrIsNotInTheWorld) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    scene.Step();
    ASSERT_EQ(scene.physics.Validate(), "");
    PhysicsRoster& roster = PhysicsWorldTestAccess::Roster(scene.physics);
    engine::Collider* zone = roster.ColliderAt(0).collider;
    engine::Collider* ball = roster.ColliderAt(1).collider;

    // Only the slots' pointers change places. Each component still names its old slot, so slot 0
    // now holds Ball, which names slot 1.
    std::swap(roster.ColliderAt(0).collider, roster.ColliderAt(1).collider);
    const std::string swapped = scene.physics.Validate();
    // Swapped back before the result is examined, since the rest of the test goes on using these
    // slots.
    std::swap(roster.ColliderAt(0).collider, roster.ColliderAt(1).collider);
    EXPECT_TRUE(Mentions(swapped, "collider slot 0 holds SphereCollider on 'Ball', which names slot 1"))
        << swapped;

    // A live component on no object plays the part of a destroyed one, so no pointer to freed
    // memory is needed. It goes out of scope before the scene does, so the slot must get ball back
    // first.
    BoxCollider stray;
    roster.ColliderAt(1).collider = &stray;
    const std::string dangling = scene.physics.Validate();
    roster.ColliderAt(1).collider = ball;
    EXPECT_TRUE(
        Mentions(dangling, "collider slot 1 holds a component that is on no object of the world (dangling)"))
        << dangling;
    EXPECT_EQ(roster.ColliderAt(0).collider, zone);
}

// A step reuses the pose it kept for a collider whose chain it sees unchanged: the check
// recomputes that pose, so a transform change that went unnoticed shows in the next step.
TEST(PhysicsWorldValidation, ReportsAKeptPoseThatItsTransformNoLongerGives) {
    PhysicsScene scene;
    engine::SceneObject& base = scene.Object("Base", Vec3(0.0f));
    scene.Sphere("Crate", Vec3(0.0f, 0.0f, 4.0f), 0.5f, false, &base.GetTransform());
    scene.Step();
    PhysicsRoster& roster = PhysicsWorldTestAccess::Roster(scene.physics);
    engine::ColliderSlot& crate = roster.ColliderAt(0);
    const Vec3 kept = crate.pose.position;

    crate.pose.position.x += 1.0f;  // as if the crate had moved without a stamp
    const std::string leftBehind = scene.physics.Validate();
    EXPECT_TRUE(Mentions(leftBehind, "collider slot 0 on 'Base/Crate' keeps the pose of the last step"))
        << leftBehind;
    crate.pose.position = kept;
    // The position is right again and the crate's real scale is 1, so the scale alone has to raise
    // the report.
    crate.pose.scale.y = 2.0f;
    EXPECT_TRUE(Mentions(scene.physics.Validate(), "collider slot 0")) << "the scale is part of the pose";
    crate.pose.scale.y = 1.0f;
    EXPECT_EQ(scene.physics.Validate(), "");

    // Once the chain has changed, the kept pose is only what the next step replaces.
    crate.pose.position.x += 1.0f;
    // Moving the parent changes the crate's chain. The wrong x no longer counts, and the step
    // works the pose out anew: x = 1 from the base and z = 4 from the crate's offset.
    base.GetTransform().SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene.physics.Validate(), "");
    scene.Step();
    EXPECT_EQ(roster.ColliderAt(0).pose.position, Vec3(1.0f, 0.0f, 4.0f));
}

// A step looks only at the colliders whose transforms told it of a change; one that moved
// without telling would be left where it was.
TEST(PhysicsWorldValidation, ReportsAColliderThatMovedWithoutTellingTheStep) {
    PhysicsScene scene;
    engine::SceneObject& base = scene.Object("Base", Vec3(0.0f));
    engine::SceneObject& crate =
        scene.Sphere("Crate", Vec3(0.0f, 0.0f, 4.0f), 0.5f, false, &base.GetTransform()).Object();
    scene.Step();
    // The watch and its tag are saved as a pair, because both are needed to connect the transform
    // again.
    engine::Transform& transform = crate.GetTransform();
    engine::TransformWatch* watch = transform.Watch();
    const int tag = transform.WatchTag();
    ASSERT_NE(watch, nullptr);

    // With no watch set, the crate's transform has nobody to tell, so the move of its parent goes
    // unnoticed.
    transform.SetWatch(nullptr, -1);
    base.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
    const std::string unseen = scene.physics.Validate();
    EXPECT_TRUE(Mentions(
        unseen, "collider slot 0 on 'Base/Crate' has moved since the last step, but the step was not told"))
        << unseen;

    transform.SetWatch(watch, tag);
    // This move is made with the watch back in place, so the step is told of the crate and the
    // check has nothing left to report.
    transform.SetLocalPosition(Vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(scene.physics.Validate(), "");
    scene.Step();
    // The step picks up both moves, the unnoticed one too: x = 2 from the base and z = 5 from the
    // crate itself.
    EXPECT_EQ(PhysicsWorldTestAccess::Roster(scene.physics).ColliderAt(0).pose.position,
              Vec3(2.0f, 0.0f, 5.0f));
}

// Record is a plain function with no state of its own, so the texts are gathered here; the test
// clears them before it starts.
std::vector<std::string> reports;
void Record(std::string_view problem) {
    // Builds a string of its own, as the viewed text need not outlive the call.
    reports.emplace_back(problem);
}

TEST(PhysicsWorldValidation, EachStepReportsBrokenTablesThroughTheHandler) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    reports.clear();
    // Set before the first step, because it is the step that runs the checks and calls the
    // handler.
    engine::Validation::SetEnabled(true);
    engine::Validation::SetFailureHandler(&Record);
    PhysicsRoster& roster = PhysicsWorldTestAccess::Roster(scene.physics);

    scene.Step();
    ASSERT_EQ(reports, std::vector<std::string>{});
    std::swap(roster.ColliderAt(0).collider, roster.ColliderAt(1).collider);
    // Two steps on broken tables give the two reports expected below. The handler returns, and the
    // step has to carry on after it.
    scene.Step(2);
    std::swap(roster.ColliderAt(0).collider, roster.ColliderAt(1).collider);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(Mentions(reports[0], "names slot 1")) << reports[0];
}

TEST(PhysicsRosterAssertion, FreeingASlotTwiceStopsADebugBuild) {
#ifdef NDEBUG
    // With NDEBUG defined there is no assertion to trip, so the test counts as skipped and not as
    // passed.
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    // This style starts the test program afresh for the death test instead of only forking, which
    // copes better with other running threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BoxCollider collider;
    PhysicsRoster roster;
    const int slot = roster.AddCollider(collider);
    roster.FreeCollider(slot);
    // The second call runs in a child process, so this process's roster frees the slot just once.
    // The pattern is a regular expression, and its .* lets other text stand before the message.
    EXPECT_DEATH(roster.FreeCollider(slot), "assertion failed: .*collider slot freed twice");
#endif
}

}  // namespace
