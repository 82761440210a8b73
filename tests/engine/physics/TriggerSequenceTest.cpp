/*
 * Moves colliders in and out of triggers and checks which callbacks run, on which objects and in
 * what order. Probes on the scene's objects append lines such as "Zone:Enter:Ball" to a log shared
 * by the scene, and the tests compare that log, or the part added since a mark, with an exact
 * sequence. Transforms are changed between steps, and overlaps are found and reported during a
 * step, so a check has to come after one. The first step of an overlap gives Enter, later ones
 * Stay, and the first step apart gives Exit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The hook is private here, yet a virtual call made through the base class still reaches it, as
// C++ checks access on the type used for the call.
class KeepsItsTriggerHookPrivate : public engine::ComponentOf<KeepsItsTriggerHookPrivate> {
public:
    static constexpr const char* kTypeName = "KeepsItsTriggerHookPrivate";
    int stays = 0;

private:
    void OnTriggerStay(engine::Collider& /*other*/) override { ++stays; }
};

// Passes T on to ComponentOf, so the component counts as the final class while its hook lives in
// this base.
template <class T>
struct CountsExits : engine::ComponentOf<T> {
    int exits = 0;
    void OnTriggerExit(engine::Collider& /*other*/) override { ++exits; }
};

// Declares no hook of its own. A check that looked only at this class's own members would miss the
// inherited one.
struct InheritsItsTriggerHook : CountsExits<InheritsItsTriggerHook> {
    static constexpr const char* kTypeName = "InheritsItsTriggerHook";
};

TEST(TriggerSequence, EveryTriggerHookRunsHoweverItsClassDeclaresIt) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    auto& hidden = zone.Object().AddComponent<KeepsItsTriggerHookPrivate>();
    auto& inherited = zone.Object().AddComponent<InheritsItsTriggerHook>();
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    auto& ballHidden = ball.Object().AddComponent<KeepsItsTriggerHookPrivate>();
    // Made from a template: the copy hears its hooks as the original does.
    engine::SceneObject& copy = scene.world.Instantiate(ball.Object());
    // Looked up on the copy because Instantiate gives it its own component, with its own count.
    auto& copyHidden = *copy.GetComponent<KeepsItsTriggerHookPrivate>();
    scene.Step(3);
    // Ball and copy have sat at the same place until now, but neither is a trigger, so they add
    // nothing to each other's counts.
    ball.GetTransform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    copy.GetTransform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    // The first of these steps reports the exits; the second would reveal any that were reported
    // twice.
    scene.Step(2);
    EXPECT_EQ(hidden.stays, 4);  // two balls, steps two and three
    EXPECT_EQ(inherited.exits, 2);
    // Step one gives Enter, and steps two and three give Stay from the zone alone.
    EXPECT_EQ(ballHidden.stays, 2);
    EXPECT_EQ(copyHidden.stays, 2);
}

TEST(TriggerSequence, EnterOnFirstStepStayAfterExitWhenApartBothSidesHear) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(5.0f, 0.0f, 0.0f), 0.5f);

    scene.Step();
    EXPECT_THAT(scene.log, IsEmpty());

    // The centres are now 1 apart, less than the radii's sum of 1.5; at x = 5 they were well
    // clear.
    ball.GetTransform().SetPosition(Vec3(1.0f, 0.0f, 0.0f));
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone"));

    std::size_t mark = scene.log.size();
    scene.Step(2);
    EXPECT_THAT(scene.Since(mark),
                ElementsAre("Zone:Stay:Ball", "Ball:Stay:Zone", "Zone:Stay:Ball", "Ball:Stay:Zone"));

    mark = scene.log.size();
    ball.GetTransform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    // Two steps but one Exit for each side: once apart, a pair goes silent.
    scene.Step(2);
    EXPECT_THAT(scene.Since(mark), ElementsAre("Zone:Exit:Ball", "Ball:Exit:Zone"));
}

// Frames of 0.05 s with the default 0.02 s step: 2, 3 and 2 steps.
TEST(TriggerSequence, StayOncePerStepPerColliderWithTheFixedStepAsFrameTime) {
    PhysicsScene scene;
    engine::SphereCollider& zone = scene.Sphere("Zone", Vec3(0.0f), 2.0f, true);
    scene.Sphere("A", Vec3(0.5f, 0.0f, 0.0f), 0.5f);
    scene.Sphere("B", Vec3(-0.5f, 0.0f, 0.0f), 0.5f);

    for (int frame = 0; frame < 3; ++frame) {
        // Takes frame time, unlike scene.Step. What is left of a frame carries over: 0.05 runs two
        // steps and leaves 0.01, the next frame has 0.06 and runs three.
        scene.world.Step(0.05);
    }
    auto count = [&](const std::string& entry) {
        return std::count(scene.log.begin(), scene.log.end(), entry);
    };
    EXPECT_EQ(count("Zone:Enter:A"), 1);
    EXPECT_EQ(count("Zone:Enter:B"), 1);
    // Seven steps in all, the first of them spent on Enter, leave six for Stay.
    EXPECT_EQ(count("Zone:Stay:A"), 6);
    EXPECT_EQ(count("Zone:Stay:B"), 6);
    EXPECT_EQ(count("A:Stay:Zone"), 6);

    const auto& deltas = ProbeOf(zone.Object()).deltas;
    // One entry per callback on the zone: (1 Enter + 6 Stay) * 2 balls = 14. The size is asserted
    // first because the loop below would pass on an empty list.
    ASSERT_EQ(deltas.size(), 14u);
    for (float delta : deltas) {
        // Inside a callback the frame time reads as the fixed step, not the 0.05 given to the
        // world.
        EXPECT_EQ(delta, 0.02f);
    }
}

struct PairCase {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
    bool secondHasBody;
    bool notifies;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class WhichPairsNotify : public ::testing::TestWithParam<PairCase> {};

// The spheres overlap from the start, so two steps give one Enter and one Stay on each side when
// the pair notifies. Solid pairs may still collide, but must leave the log empty.
TEST_P(WhichPairsNotify, OnlyPairsWithATrigger) {
    const PairCase& c = GetParam();
    PhysicsScene scene;
    // Keeps a second sphere that has a body from falling, so the cases differ only in triggers and
    // bodies.
    scene.physics.SetGravity(Vec3(0.0f));
    scene.Sphere("First", Vec3(0.0f), 1.0f, c.firstTrigger);
    engine::SphereCollider& second = scene.Sphere("Second", Vec3(0.5f, 0.0f, 0.0f), 1.0f, c.secondTrigger);
    if (c.secondHasBody) {
        second.Object().AddComponent<engine::Rigidbody>();
    }
    scene.Step(2);
    if (c.notifies) {
        EXPECT_THAT(scene.log, ElementsAre("First:Enter:Second", "Second:Enter:First", "First:Stay:Second",
                                           "Second:Stay:First"));
    } else {
        EXPECT_THAT(scene.log, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, WhichPairsNotify,
                         ::testing::Values(PairCase{"TriggerAndTrigger", true, true, false, true},
                                           PairCase{"TriggerAndStatic", true, false, false, true},
                                           PairCase{"TriggerAndBody", true, false, true, true},
                                           PairCase{"BodyTriggerAndStatic", false, true, true, true},
                                           PairCase{"StaticAndStatic", false, false, false, false},
                                           PairCase{"StaticAndBody", false, false, true, false}),
                         [](const ::testing::TestParamInfo<PairCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(TriggerSequence, OnlyTrueOverlapTouchesNotBoundsOrContactMargins) {
    PhysicsScene scene;
    scene.Sphere("Zone", Vec3(0.0f), 1.0f, true);
    // Inside the zone's bounding box, outside the sphere: 0.8 * sqrt(2) - 0.1 > 1.
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(0.8f, 0.8f, 0.0f), 0.1f);
    // 0.01 from the zone: Bullet keeps contact points this close, at a positive distance.
    engine::BoxCollider& crate = scene.Box("Crate", Vec3(-1.51f, 0.0f, 0.0f), Vec3(1.0f));
    scene.Step(2);
    EXPECT_THAT(scene.log, IsEmpty());

    // Both now truly overlap: the ball's centre is 0.849 from the zone's, under 1 + 0.1, and the
    // crate's face is at x = -0.99, inside the radius of 1.
    ball.GetTransform().SetPosition(Vec3(0.6f, 0.6f, 0.0f));
    crate.GetTransform().SetPosition(Vec3(-1.49f, 0.0f, 0.0f));
    scene.Step();
    EXPECT_THAT(scene.log,
                ElementsAre("Zone:Enter:Ball", "Ball:Enter:Zone", "Zone:Enter:Crate", "Crate:Enter:Zone"));
}

// The game moves its triggers and enemies by their transforms, without rigid bodies.
TEST(TriggerSequence, TriggerMovedThroughItsParentPassesAStaticCollider) {
    PhysicsScene scene;
    engine::SceneObject& carrier = scene.Object("Carrier", Vec3(-3.0f, 0.0f, 0.0f));
    scene.Sphere("Zone", Vec3(-3.0f, 0.0f, 0.0f), 0.5f, true, &carrier.GetTransform());
    scene.Box("Post", Vec3(0.0f), Vec3(1.0f));

    std::vector<std::string> phases;
    for (int step = 0; step < 7; ++step) {
        const std::size_t mark = scene.log.size();
        scene.Step();
        // A touching pair writes a line for each side; keeping the first gives one phase per step,
        // with "-" for a silent one.
        phases.push_back(scene.Since(mark).empty() ? "-" : scene.Since(mark).front());
        // Only the parent moves, and it does so after the step, so step n sees the zone at x = -3
        // + n.
        carrier.GetTransform().SetPosition(carrier.GetTransform().Position() + Vec3(1.0f, 0.0f, 0.0f));
    }
    // Touching while the zone's centre is within 1 of the post's: x = -1, 0, 1.
    EXPECT_THAT(phases, ElementsAre("-", "-", "Zone:Enter:Post", "Zone:Stay:Post", "Zone:Stay:Post",
                                    "Zone:Exit:Post", "-"));
}

// The jump ends one overlap and starts another within a single step. Both sides of the old pair
// hear Exit before anyone hears Enter, so a handler never sees the ball in both zones.
TEST(TriggerSequence, LeavingOneTriggerForAnotherInOneStepExitsFirst) {
    PhysicsScene scene;
    scene.Sphere("Left", Vec3(-2.0f, 0.0f, 0.0f), 1.0f, true);
    scene.Sphere("Right", Vec3(2.0f, 0.0f, 0.0f), 1.0f, true);
    engine::SphereCollider& ball = scene.Sphere("Ball", Vec3(-2.0f, 0.0f, 0.0f), 0.5f);
    scene.Step();
    const std::size_t mark = scene.log.size();
    ball.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
    scene.Step();
    EXPECT_THAT(scene.Since(mark),
                ElementsAre("Left:Exit:Ball", "Ball:Exit:Left", "Right:Enter:Ball", "Ball:Enter:Right"));
}

TEST(TriggerSequence, TriggerChildOfARigidbodyAlsoReportsToTheBodysObject) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::SceneObject& player = scene.Object("Player", Vec3(0.0f));
    player.SetTag("Player");
    auto& body = player.AddComponent<engine::Rigidbody>();
    // Both colliders belong to one body, so this pair must stay silent although the shapes
    // overlap.
    player.AddComponent<engine::CapsuleCollider>();  // its own solid collider, inside its trigger
    player.AddComponent<TriggerProbe>(&scene.log);
    engine::SphereCollider& sense = scene.Sphere("Sense", Vec3(0.0f), 1.5f, true, &player.GetTransform());
    // Within the sense sphere, clear of the capsule (radius 0.5).
    scene.Box("Pad", Vec3(1.4f, 0.0f, 0.0f), Vec3(1.0f), true);

    scene.Step();
    // The collider's object hears first, then the body's object, then the other side. The pad
    // names only the collider it met, so it gets one line and not a second for the player.
    EXPECT_THAT(scene.log, ElementsAre("Sense:Enter:Pad", "Player:Enter:Pad", "Pad:Enter:Sense"));
    EXPECT_EQ(sense.AttachedRigidbody(), &body);
    // Belonging to the body does not pass on its object's tag: the child keeps its own.
    EXPECT_TRUE(sense.CompareTag("Untagged"));
    EXPECT_FALSE(scene.physics.Touching(sense, *player.GetComponent<engine::CapsuleCollider>()));
}

TEST(TriggerSequence, ColliderReparentedUnderABodyJoinsItAndLeavesIt) {
    PhysicsScene scene;
    scene.physics.SetGravity(Vec3(0.0f));
    engine::SceneObject& carrier = scene.Object("Carrier", Vec3(0.0f));
    auto& body = carrier.AddComponent<engine::Rigidbody>();
    carrier.AddComponent<TriggerProbe>(&scene.log);
    engine::BoxCollider& crate = scene.Box("Crate", Vec3(0.0f, 0.0f, 2.0f), Vec3(0.5f));
    scene.Sphere("Zone", Vec3(1.0f, 0.0f, 2.0f), 0.5f, true);
    // Lets the crate take part as a static collider first, so the reparenting has to move one that
    // is already in the simulation. It is still 0.25 short of the zone.
    scene.Step();
    EXPECT_THAT(scene.log, IsEmpty());

    crate.GetTransform().SetParent(&carrier.GetTransform());
    // Holds right after SetParent, before any step.
    EXPECT_EQ(crate.AttachedRigidbody(), &body);
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    scene.Step(50);  // one unit: the crate, carried, reaches the zone
    EXPECT_NEAR(crate.GetTransform().Position().x, 1.0f, 1e-3f);
    // Guards the range begin() + 3 below. Stay lines follow the three Enter lines, in a number
    // that depends on when the crate arrives, so only the start is compared.
    ASSERT_GE(scene.log.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(scene.log.begin(), scene.log.begin() + 3),
                ElementsAre("Crate:Enter:Zone", "Carrier:Enter:Zone", "Zone:Enter:Crate"));

    // Stops the carrier before letting go, which leaves the crate at x = 1, in the middle of the
    // zone.
    body.SetVelocity(Vec3(0.0f));
    crate.GetTransform().SetParent(nullptr);
    // This step takes in the change from body to static. Its lines are cleared, so the check
    // covers only the settled state, where the carrier no longer hears anything.
    scene.Step();
    scene.log.clear();
    scene.Step();
    EXPECT_THAT(scene.log, ElementsAre("Crate:Stay:Zone", "Zone:Stay:Crate")) << "static again, still inside";
}

}  // namespace
