/*
 * Builds small scenes in a World and checks what their transforms report after being written to.
 * Local poses are written, and world poses, child order, active state, change stamps and watcher
 * calls are read back. The stamp tests run one table of writes through two different checks, one
 * on who counts as changed and one on whether a stored world pose still equals a fresh composition
 * from the root. Order matters there: poses are read before the write, so that a stale value would
 * show up afterwards. The remaining tests cover the look rotation and Euler helpers, and a watcher
 * that logs the tags it is told.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TransformWatch.h"
#include "engine/core/World.h"

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

// Compares component by component with a small tolerance, since poses that pass through
// quaternions pick up rounding. Tests that need exact equality use EXPECT_EQ instead.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// GoogleTest builds a new fixture for each test, so no pose or parent carries over. The world must
// stay declared first, because the two references are initialised from it in order. Child already
// sits under Parent at index 0 when a test body begins, which the child counts and indices below
// rely on.
class TransformTest : public ::testing::Test {
protected:
    World world;
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
};

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // Worked through: the offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added
    // to (10, 0, 0), giving (12, 0, 0).
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) to right (+X); scale doubles the offset.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    // The way back undoes those steps in reverse. Taking off the parent's position leaves (0, 0,
    // -4), undoing the yaw gives (4, 0, 0), and dividing by the scale gives (2, 0, 0).
    child.GetTransform().SetPosition({10, 0, -4});
    ExpectNear(child.GetTransform().LocalPosition(), {2, 0, 0});
    // The point given is the child's own world position, so in its own space it has to be the
    // origin.
    ExpectNear(child.GetTransform().InverseTransformPoint({10, 0, -4}), {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    parent.GetTransform().SetPosition({5, 0, 0});
    SceneObject& other = world.CreateObject("Other");
    other.GetTransform().SetPosition({1, 1, 1});
    // With true the world position is held and the local one is recomputed: (1, 1, 1) minus the
    // parent's (5, 0, 0) is (-4, 1, 1).
    other.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(other.GetTransform().Position(), {1, 1, 1});
    ExpectNear(other.GetTransform().LocalPosition(), {-4, 1, 1});

    SceneObject& loose = world.CreateObject("Loose");
    loose.GetTransform().SetLocalPosition({1, 1, 1});
    // With false the local position is held and the object moves in the world instead: 5 + 1 = 6
    // along x.
    loose.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(loose.GetTransform().Position(), {6, 1, 1});
    // Child from the fixture, then Other, then Loose: a newly parented transform goes to the end,
    // so Loose has index 2.
    EXPECT_EQ(parent.GetTransform().ChildCount(), 3u);
    EXPECT_EQ(parent.GetTransform().GetChild(2), &loose.GetTransform());
}

TEST_F(TransformTest, SiblingIndexReordersChildren) {
    SceneObject& second = world.CreateObject("Second", &parent.GetTransform());
    SceneObject& third = world.CreateObject("Third", &parent.GetTransform());
    EXPECT_EQ(third.GetTransform().SiblingIndex(), 2u);
    // The order goes from Child, Second, Third to Third, Child, Second. The siblings that were in
    // front move back by one and keep their order among themselves.
    third.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(parent.GetTransform().GetChild(0), &third.GetTransform());
    EXPECT_EQ(child.GetTransform().SiblingIndex(), 1u);
    EXPECT_EQ(second.GetTransform().SiblingIndex(), 2u);
    // An index past the last child gives null, so a caller has to check the result before using
    // it.
    EXPECT_EQ(parent.GetTransform().GetChild(7), nullptr);
}

TEST_F(TransformTest, ParentingUnderADescendantIsRefused) {
    // Accepting this would make a loop in which neither object has a root above it, and a walk up
    // the parents would not end. The refused call leaves both parent links as they were.
    parent.GetTransform().SetParent(&child.GetTransform());
    EXPECT_EQ(parent.ParentObject(), nullptr);
    EXPECT_EQ(child.ParentObject(), &parent);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    SceneObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    // Two flags are involved: the object's own setting stays true, while the effective one also
    // depends on its ancestors and turns false under Hidden.
    child.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(TransformTest, FindByPathAndObjectPath) {
    world.CreateObject("Leaf", &child.GetTransform());
    // A world lookup starts at a root's name, while a lookup on a transform starts below it, so
    // the path on the next line leaves out "Parent". Path() gives back the string that the world
    // lookup accepts.
    EXPECT_EQ(world.Find("Parent/Child/Leaf")->Path(), "Parent/Child/Leaf");
    EXPECT_EQ(parent.GetTransform().Find("Child/Leaf")->Object().Name(), "Leaf");
    EXPECT_EQ(world.Find("Parent/Nope"), nullptr);
}

// Change stamps: one change of an object's pose or parent shows on every descendant, and on
// nothing above it or beside it.
struct StampCase {
    // Also becomes the suffix of the generated test name, so it has to be unique within the table
    // and made of letters, digits or underscores.
    const char* name;
    // Applied to the middle object of the scene. The second argument is an unrelated root, which
    // the reparenting cases use as the new parent.
    std::function<void(engine::Transform& middle, engine::Transform& elsewhere)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case rather
// than the raw bytes of the struct.
void PrintTo(const StampCase& c, std::ostream* out) {
    *out << c.name;
}

class TransformStamp : public ::testing::TestWithParam<StampCase> {};

TEST_P(TransformStamp, ChangeShowsBelowNotAboveOrBeside) {
    World world;
    SceneObject& top = world.CreateObject("Top");
    SceneObject& middle = world.CreateObject("Middle", &top.GetTransform());
    SceneObject& leaf = world.CreateObject("Leaf", &middle.GetTransform());
    SceneObject& sibling = world.CreateObject("Sibling", &top.GetTransform());
    SceneObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({3, 0, 0});
    elsewhere.GetTransform().SetLocalScale({2, 2, 2});
    top.GetTransform().SetPosition({0, 5, 0});
    middle.GetTransform().SetLocalPosition({0, 0, 1});
    // World poses kept from before the mark answer without a look up the chain; they must still
    // see the change.
    for (SceneObject* read : {&leaf, &sibling, &elsewhere}) {
        read->GetTransform().TransformPoint({1, 1, 1});
    }
    // Everything written while building the scene is at or before this stamp, so
    // ChangedSince(mark) answers for the one change under test. The assertion after it confirms
    // that the setup and the reads do not count.
    const std::uint64_t mark = engine::Transform::LatestStamp();
    ASSERT_FALSE(leaf.GetTransform().ChangedSince(mark));

    GetParam().change(middle.GetTransform(), elsewhere.GetTransform());
    // The first pass asks before any world pose is read again, the second after the reads have
    // brought the kept poses up to date. Both must give the same answers, so reading may neither
    // hide a change nor create one.
    for (const bool readAgain : {false, true}) {
        SCOPED_TRACE(readAgain ? "poses read again after the change" : "poses not read since");
        if (readAgain) {
            for (SceneObject* read : {&leaf, &sibling, &elsewhere}) {
                read->GetTransform().TransformPoint({1, 1, 1});
            }
        }
        EXPECT_TRUE(middle.GetTransform().ChangedSince(mark));
        EXPECT_TRUE(leaf.GetTransform().ChangedSince(mark));
        EXPECT_GT(engine::Transform::LatestStamp(), mark);
        // Top stays unchanged even when Middle is moved away from it: losing a child is not a
        // change of the parent's own pose.
        EXPECT_FALSE(top.GetTransform().ChangedSince(mark));
        EXPECT_FALSE(sibling.GetTransform().ChangedSince(mark));
    }
}

// The world pose composed from the local poses down from the root, with the arithmetic the
// transform documents: what a kept pose must equal bit for bit after any change.
struct ComposedPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Recurses to the root and composes on the way back, without using any kept world pose. Under a
// parent at (3, 0, 0) with scale 2 and no rotation, a local position of (0, 0, 1) gives (3, 0, 0)
// + (0, 0, 2) = (3, 0, 2). Scales multiply per component. The grouping and the place of the
// normalize matter, because results are compared exactly and another order could differ in the
// last bit.
ComposedPose Compose(const engine::Transform& t) {
    if (t.Parent() == nullptr) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const ComposedPose p = Compose(*t.Parent());
    return {p.position + p.rotation * (p.scale * t.LocalPosition()),
            glm::normalize(p.rotation * t.LocalRotation()), p.scale * t.LocalScale()};
}

// Reads through the public getters and through TransformPoint, so a point transform that used an
// out-of-date scale or rotation would fail too. The path in the message tells which object of the
// scene was wrong.
void ExpectKeptPoseIsComposed(const engine::Transform& t) {
    const ComposedPose composed = Compose(t);
    EXPECT_EQ(t.Position(), composed.position) << t.Object().Path();
    EXPECT_EQ(t.Rotation(), composed.rotation) << t.Object().Path();
    EXPECT_EQ(t.LossyScale(), composed.scale) << t.Object().Path();
    EXPECT_EQ(t.TransformPoint({1, 2, 3}),
              composed.position + composed.rotation * (composed.scale * Vec3(1, 2, 3)))
        << t.Object().Path();
}

// World poses are kept between reads: after every kind of write, whatever was read before,
// each object reads what its parents' local poses compose to now.
TEST_P(TransformStamp, KeptWorldPosesFollowTheChange) {
    World world;
    SceneObject& top = world.CreateObject("Top");
    SceneObject& middle = world.CreateObject("Middle", &top.GetTransform());
    SceneObject& leaf = world.CreateObject("Leaf", &middle.GetTransform());
    SceneObject& below = world.CreateObject("Below", &leaf.GetTransform());
    SceneObject& sibling = world.CreateObject("Sibling", &top.GetTransform());
    SceneObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.GetTransform().SetPosition({3, 0, 0});
    elsewhere.GetTransform().SetLocalScale({2, 2, 2});
    elsewhere.GetTransform().SetLocalEulerAngles({0, 30, 0});
    top.GetTransform().SetPosition({0, 5, 0});
    // Rotation on several axes together with an uneven scale makes the order of operations
    // visible; with identity values a wrong order could still give the right pose.
    top.GetTransform().SetLocalEulerAngles({10, 20, 30});
    top.GetTransform().SetLocalScale({1, 3, 1});
    middle.GetTransform().SetLocalPosition({0, 0, 1});
    leaf.GetTransform().SetLocalPosition({0, 2, 0});
    leaf.GetTransform().SetLocalEulerAngles({0, 0, 45});
    below.GetTransform().SetLocalPosition({1, 0, 0});
    // Read the leaf (keeping the poses of its parents too), but not what is under it.
    ExpectKeptPoseIsComposed(leaf.GetTransform());
    ExpectKeptPoseIsComposed(sibling.GetTransform());

    GetParam().change(middle.GetTransform(), elsewhere.GetTransform());
    // Below had not been read before the change while Leaf, Middle and Top had, so the loop covers
    // poses computed for the first time as well as poses that must be refreshed.
    for (const SceneObject* object : {&below, &leaf, &middle, &top, &sibling, &elsewhere}) {
        ExpectKeptPoseIsComposed(object->GetTransform());
    }
    // A second change after the reads shows as well.
    top.GetTransform().SetLocalPosition({0, -1, 0});
    // In the cases that took Middle out from under Top, this write does not reach Below, and the
    // check then shows that its pose stayed right.
    ExpectKeptPoseIsComposed(below.GetTransform());
    // The new parent and the new scale both arrive before the next read, so a single read has to
    // take in two changes at different levels.
    below.GetTransform().SetParent(&elsewhere.GetTransform(), false);
    elsewhere.GetTransform().SetLocalScale({1, 1, 4});
    ExpectKeptPoseIsComposed(below.GetTransform());
}

// Each entry writes a value Middle does not already hold, since rewriting a held value raises no
// stamp. A new entry must do the same or the stamp test fails.
INSTANTIATE_TEST_SUITE_P(
    EveryWrite, TransformStamp,
    ::testing::Values(StampCase{"LocalPosition",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetLocalPosition({1, 0, 0});
                                }},
                      StampCase{"Position",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetPosition({1, 0, 0});
                                }},
                      StampCase{"LocalRotation",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetLocalRotation(engine::EulerToQuat({0, 90, 0}));
                                }},
                      StampCase{"Rotation",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetRotation(engine::EulerToQuat({0, 90, 0}));
                                }},
                      StampCase{"LocalEulerAngles",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetLocalEulerAngles({90, 0, 0});
                                }},
                      StampCase{"LocalScale",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.SetLocalScale({2, 2, 2});
                                }},
                      StampCase{"LookAt",
                                [](engine::Transform& moved, engine::Transform&) {
                                    moved.LookAt({5, 0, 0});
                                }},
                      StampCase{"ParentKeepingLocalPose",
                                [](engine::Transform& moved, engine::Transform& elsewhere) {
                                    moved.SetParent(&elsewhere, false);
                                }},
                      StampCase{"ParentKeepingWorldPoseUnderAScale",
                                [](engine::Transform& moved, engine::Transform& elsewhere) {
                                    // Middle's world position is (0, 5, 1) in the stamp test.
                                    // Under Elsewhere, at (3, 0, 0) with scale 2, keeping it takes
                                    // a local position of (-1.5, 2.5, 0.5). The change of parent
                                    // has to show on Leaf although this position is held.
                                    moved.SetParent(&elsewhere, true);
                                }},
                      StampCase{"BecomingARoot",
                                [](engine::Transform& moved,
                                   engine::Transform&) { moved.SetParent(nullptr, false); }}),
    [](const ::testing::TestParamInfo<StampCase>& p) { return std::string(p.param.name); });

TEST(TransformStamp, WritingTheValueHeldIsNoChange) {
    World world;
    SceneObject& object = world.CreateObject("Object");
    engine::Transform& t = object.GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 2, 1});
    const std::uint64_t mark = engine::Transform::LatestStamp();
    // Each write hands back exactly what the getter returned, and the object is already a root, so
    // none of the four calls may raise the stamp.
    t.SetLocalPosition(t.LocalPosition());
    t.SetLocalRotation(t.LocalRotation());
    t.SetLocalScale(t.LocalScale());
    t.SetParent(nullptr);
    EXPECT_FALSE(t.ChangedSince(mark));
    // Differs from the held value only in the sign of z, which is enough to count as a change.
    t.SetLocalPosition({1, 2, -3});
    EXPECT_TRUE(t.ChangedSince(mark));
}

struct LookCase {
    Vec3 forward;
    Vec3 expectedForward;
};

// The input need not have unit length: (0, 0, 5) must give (0, 0, 1). Straight up and straight
// down are included because they are parallel to the usual up axis and leave no sideways direction
// to derive. A zero vector gives the default forward.
class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, ForwardAxisPointsAlongTheGivenDirection) {
    const Quat q = engine::LookRotation(GetParam().forward);
    ExpectNear(q * engine::kForward, GetParam().expectedForward);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotationTest,
                         ::testing::Values(LookCase{{0, 0, 5}, {0, 0, 1}}, LookCase{{3, 0, 0}, {1, 0, 0}},
                                           LookCase{{0, 0, -1}, {0, 0, -1}}, LookCase{{0, 2, 0}, {0, 1, 0}},
                                           LookCase{{0, -1, 0}, {0, -1, 0}}, LookCase{{0, 0, 0}, {0, 0, 1}}));

TEST(Euler, RoundTripsThroughQuaternions) {
    // Compares the rotations instead of the angles, because one rotation has several Euler forms:
    // a pitch of 350 may come back as -10 and still be right.
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(50, 0, 0), Vec3(0, 270, 0), Vec3(30, 45, 10), Vec3(350, 120, 0)}) {
        const Vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        EXPECT_LT(engine::AngleBetween(engine::EulerToQuat(back), engine::EulerToQuat(e)), 0.01f);
    }
    // Pitch down 50 degrees looks forward and down.
    const Vec3 f = engine::EulerToQuat({50, 0, 0}) * engine::kForward;
    EXPECT_LT(f.y, 0.0f);
    EXPECT_GT(f.z, 0.0f);
}

// Keeps tags in the order of the calls, repeats included; the test reduces them to a set before
// comparing.
struct TagLog final : engine::TransformWatch {
    std::vector<int> told;
    void Changed(int tag) override { told.push_back(tag); }
};

// A watcher that reads every transform it hears of hears of every change that can move it.
TEST_F(TransformTest, AWatcherHearsOfEveryChangeThatCanMoveAWatchedTransform) {
    SceneObject& grandchild = world.CreateObject("Grandchild", &child.GetTransform());
    SceneObject& other = world.CreateObject("Other");
    TagLog log;
    // The tags tell the two watched transforms apart in one log: 7 is Child and 9 is Grandchild.
    child.GetTransform().SetWatch(&log, 7);
    grandchild.GetTransform().SetWatch(&log, 9);
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<int> told;
    };
    (void)grandchild.GetTransform().Position();
    // The cases share one scene and run in order, so their positions in the list matter. Setting
    // the same position again is silent because the case before it wrote that value, and the old
    // parent goes unheard because Child has moved under Other by then. Pose changes reach
    // Grandchild too, whereas a layer change is told for Child alone.
    const std::vector<Case> cases = {
        {"own position",
         [&] {
             child.GetTransform().SetLocalPosition({1, 0, 0});
         },
         {7, 9}},
        {"same position again",
         [&] {
             child.GetTransform().SetLocalPosition({1, 0, 0});
         },
         {}},
        {"a parent's rotation",
         [&] {
             parent.GetTransform().SetEulerAngles({0, 30, 0});
         },
         {7, 9}},
        {"a parent's scale",
         [&] {
             parent.GetTransform().SetLocalScale({2, 2, 2});
         },
         {7, 9}},
        {"a child's own scale",
         [&] {
             // Changes travel downwards: scaling the grandchild tells 9 and leaves its parent's
             // tag 7 out.
             grandchild.GetTransform().SetLocalScale({3, 3, 3});
         },
         {9}},
        {"a new parent", [&] { child.GetTransform().SetParent(&other.GetTransform()); }, {7, 9}},
        {"the new parent's position",
         [&] {
             other.GetTransform().SetPosition({0, 5, 0});
         },
         {7, 9}},
        {"the old parent's position",
         [&] {
             parent.GetTransform().SetPosition({0, 9, 0});
         },
         {}},
        {"the layer", [&] { child.SetLayer(4); }, {7}},
        {"the same layer", [&] { child.SetLayer(4); }, {}},
    };
    for (const Case& c : cases) {
        log.told.clear();
        c.apply();
        // Once or more for each: a move may be several changes.
        EXPECT_EQ(std::set<int>(log.told.begin(), log.told.end()),
                  std::set<int>(c.told.begin(), c.told.end()))
            << c.change;
        // The watcher reads what it heard of, as the physics step does.
        (void)child.GetTransform().Position();
        (void)grandchild.GetTransform().Position();
    }
    // The log is local to this test, while the world belongs to the fixture and lives longer.
    // Unhooking here keeps the transforms from calling a destroyed log, and the write below shows
    // that nothing is told any more.
    child.GetTransform().SetWatch(nullptr, -1);
    grandchild.GetTransform().SetWatch(nullptr, -1);
    log.told.clear();
    child.GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(log.told.empty());
}

}  // namespace
