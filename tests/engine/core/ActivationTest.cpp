/*
 * Checks how much of a tree a component's OnCreate can already see when that tree goes live in a
 * World. Probe components record, from inside their own hook, the labels found below them, above
 * them and across the tree, and write them to a Sightings log the test reads afterwards. One
 * authored tree is taken in by scene load, by instantiation and as a child of a live object, with
 * the same sightings expected each way. Further tests change the tree from inside a hook while
 * creation is still under way. The log is declared before the World because probes hold a bare
 * pointer to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/World.h"

using engine::SceneObject;
using engine::World;

namespace {

using Seen = std::vector<std::string>;

// What one probe found from its OnCreate.
struct Sighting {
    Seen below;          // probes from its object down, skipping inactive objects
    Seen above;          // probes of its ancestors, nearest first
    Seen tree;           // probes of the whole tree, from its top object "Root"
    bool offSeenActive;  // whether "Root/Off" or "Root/Off/OffChild" read active
};

// A hook that ran twice would show twice in created, while byLabel keeps one Sighting per label,
// so labels within a test must differ.
struct Sightings {
    Seen created;
    std::map<std::string, Sighting> byLabel;
};

template <class Labelled>
Seen LabelsOf(const std::vector<Labelled*>& probes) {
    Seen labels;
    for (const Labelled* p : probes) {
        labels.push_back(p->label);
    }
    return labels;
}

// The Instance case runs on a copy of the tree, so a copied probe must carry its label and log
// pointer along to report in the same place.
struct Probe : engine::ComponentOf<Probe> {
    static constexpr const char* kTypeName = "Probe";
    Probe(std::string ownLabel, Sightings* log) : label(std::move(ownLabel)), sightings(log) {}
    std::string label;
    Sightings* sightings;
    // Runs after the sightings are stored, so what it changes cannot alter this probe's own
    // Sighting; it may be left empty.
    std::function<void(Probe&)> alsoOnCreate;

    void OnCreate() override {
        sightings->created.push_back(label);
        Sighting& s = sightings->byLabel[label];
        s.below = LabelsOf(Object().GetComponentsInChildren<Probe>());
        // Starts at the parent because GetComponentInParent also looks at the object it is called
        // on. From A1 it finds "a" on A, goes on from Root, finds "root" and stops, giving {a,
        // root}.
        for (SceneObject* o = Object().ParentObject(); o != nullptr;) {
            Probe* found = o->GetComponentInParent<Probe>();
            if (found == nullptr) {
                break;
            }
            s.above.push_back(found->label);
            o = found->Object().ParentObject();
        }
        SceneObject* top = &Object();
        // Stops at the name "Root" rather than at the very top, since one case hangs the tree
        // below "Holder". A tree without that name ends at its parentless top.
        while (top->Name() != "Root" && top->ParentObject() != nullptr) {
            top = top->ParentObject();
        }
        s.tree = LabelsOf(top->GetComponentsInChildren<Probe>());
        const engine::Transform* off = top->GetTransform().Find("Off");
        // A tree without "Off" counts as not seen active. Where "Off" exists it must already have
        // a child, as Child(0) is read without checking the count.
        s.offSeenActive = off != nullptr &&
                          (off->Object().ActiveInHierarchy() || off->Object().Child(0).ActiveInHierarchy());
        if (alsoOnCreate) {
            alsoOnCreate(*this);
        }
    }
};

std::unique_ptr<SceneObject> Probed(const std::string& name, const std::string& label, Sightings& sightings,
                                    std::function<void(Probe&)> alsoOnCreate = {}) {
    auto o = std::make_unique<SceneObject>(name);
    // The object is still detached, so adding the probe does not run OnCreate, and the extra step
    // is in place before the hook can fire.
    o->AddComponent<Probe>(label, &sightings).alsoOnCreate = std::move(alsoOnCreate);
    return o;
}

// Root(root) / A(a) / A1(a1); Root / Off(off, authored inactive) / OffChild(offChild); Root / B(b).
std::unique_ptr<SceneObject> ProbedTree(Sightings& sightings) {
    auto root = Probed("Root", "root", sightings);
    SceneObject& a = root->AddChild(Probed("A", "a", sightings));
    a.AddChild(Probed("A1", "a1", sightings));
    SceneObject& off = root->AddChild(Probed("Off", "off", sightings));
    // Only Off itself is switched off; OffChild keeps its own active flag and is inactive through
    // its parent.
    off.SetActive(false);
    off.AddChild(Probed("OffChild", "offChild", sightings));
    root->AddChild(Probed("B", "b", sightings));
    return root;
}

struct IntakeCase {
    // Becomes the suffix of the test's name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    // Takes the tree into the world the way the case names.
    std::function<void(World&, std::unique_ptr<SceneObject>)> takeIn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntakeCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const IntakeCase& intake, std::ostream* out) {
    *out << intake.name;
}

class TreeIntake : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(TreeIntake, CreateHooksSeeTheWholeTreeActiveAsAuthored) {
    Sightings sightings;  // outlives the world
    World world;
    GetParam().takeIn(world, ProbedTree(sightings));

    // Hooks still run parents first in child order; the inactive branch is not created.
    EXPECT_EQ(sightings.created, (Seen{"root", "a", "a1", "b"}));
    const Seen activeTree{"root", "a", "a1", "b"};
    // Even "root", whose hook runs first, must have seen the four active labels, which shows the
    // tree was complete and active before any hook ran.
    for (const auto& [label, s] : sightings.byLabel) {
        SCOPED_TRACE(label);
        EXPECT_EQ(s.tree, activeTree);
        EXPECT_FALSE(s.offSeenActive);
    }
    auto& seen = sightings.byLabel;
    EXPECT_EQ(seen["root"].below, activeTree);
    EXPECT_EQ(seen["a"].below, (Seen{"a", "a1"}));
    EXPECT_EQ(seen["a1"].above, (Seen{"a", "root"}));
    EXPECT_EQ(seen["b"].above, (Seen{"root"}));
    // The third case puts the tree under "Holder", where the lookup needs the longer path.
    SceneObject* root = world.Find("Root") != nullptr ? world.Find("Root") : world.Find("Holder/Root");
    ASSERT_NE(root, nullptr);
    SceneObject& off = root->GetTransform().Find("Off")->Object();
    EXPECT_FALSE(off.ActiveInHierarchy());
    EXPECT_FALSE(off.Child(0).ActiveInHierarchy());
    EXPECT_TRUE(off.Child(0).ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Activation, TreeIntake,
    ::testing::Values(IntakeCase{"SceneLoad",
                                 [](World& world, std::unique_ptr<SceneObject> tree) {
                                     std::vector<std::unique_ptr<SceneObject>> roots;
                                     roots.push_back(std::move(tree));
                                     roots.push_back(std::make_unique<SceneObject>("Other"));
                                     world.AdoptScene(std::move(roots));
                                 }},
                      IntakeCase{
                          "Instance",
                          [](World& world, std::unique_ptr<SceneObject> tree) { world.Instantiate(*tree); }},
                      IntakeCase{"ChildOfALiveObject",
                                 [](World& world, std::unique_ptr<SceneObject> tree) {
                                     // Holder is already live here, so AddChild itself has to
                                     // bring the tree to life.
                                     world.CreateObject("Holder").AddChild(std::move(tree));
                                 }}),
    [](const ::testing::TestParamInfo<IntakeCase>& intake) { return std::string(intake.param.name); });

TEST(Activation, FirstRootOfASceneSeesTheLaterRoots) {
    Sightings sightings;  // outlives the world
    World world;
    Seen seenFromFirst;
    auto first = std::make_unique<SceneObject>("First");
    first->AddComponent<Probe>("first", &sightings).alsoOnCreate = [&](Probe& p) {
        // Finding "Later" from the first hook requires the whole list of roots to be in the world
        // before creation starts. Its probes are found although their own OnCreate has not run
        // yet.
        seenFromFirst = LabelsOf(p.Object().GetWorld()->Find("Later")->GetComponentsInChildren<Probe>());
    };
    auto later = Probed("Later", "later", sightings);
    later->AddChild(Probed("Below", "below", sightings));
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(first));
    roots.push_back(std::move(later));
    world.AdoptScene(std::move(roots));
    EXPECT_EQ(seenFromFirst, (Seen{"later", "below"}));
    EXPECT_EQ(sightings.created, (Seen{"first", "later", "below"}));
}

TEST(Activation, ObjectSwitchedOffBeforeItsHooksWaitsUntilSwitchedOn) {
    Sightings sightings;  // outlives the world
    World world;
    auto tree = ProbedTree(sightings);
    // Root's hook runs first and switches off A, which creation has not reached yet: a and a1 must
    // be skipped while b is still created.
    tree->GetComponent<Probe>()->alsoOnCreate = [](Probe& p) {
        p.Object().GetTransform().Find("A")->Object().SetActive(false);
    };
    SceneObject& root = world.Adopt(std::move(tree));
    EXPECT_EQ(sightings.created, (Seen{"root", "b"}));
    SceneObject& a = root.GetTransform().Find("A")->Object();
    EXPECT_FALSE(a.ActiveInHierarchy());
    EXPECT_FALSE(a.Child(0).ActiveInHierarchy());

    // Switched on later, the subtree is active before its first hook, and each is created once.
    a.SetActive(true);
    SceneObject& off = root.GetTransform().Find("Off")->Object();
    off.SetActive(true);
    EXPECT_EQ(sightings.created, (Seen{"root", "b", "a", "a1", "off", "offChild"}));
    EXPECT_EQ(sightings.byLabel["a"].below, (Seen{"a", "a1"}));
    EXPECT_EQ(sightings.byLabel["off"].below, (Seen{"off", "offChild"}));
}

TEST(Activation, ObjectMovingItselfOutFromItsHookLeavesNoSiblingUncreated) {
    Sightings sightings;  // outlives the world
    World world;
    auto root = Probed("Root", "root", sightings);
    // Mover leaves Root's child list while that list is being walked. A walk by plain index would
    // then step over Next, which moves into the freed place.
    root->AddChild(Probed("Mover", "mover", sightings,
                          [](Probe& p) { p.Object().GetWorld()->KeepAcrossLoads(p.Object()); }));
    root->AddChild(Probed("Next", "next", sightings));
    world.Adopt(std::move(root));
    EXPECT_EQ(sightings.created, (Seen{"root", "mover", "next"}));
    ASSERT_NE(world.Find("Mover"), nullptr);
    EXPECT_EQ(world.Find("Root")->ChildCount(), 1u);
}

}  // namespace
