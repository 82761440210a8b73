/*
 * Fixes the order in which a World calls component hooks. Create and Enable run as soon as an
 * object goes live and active, Start waits for the next frame, and a frame then runs fixed steps,
 * updates and late updates before it carries out pending destruction. Most tests attach Recorders
 * that share one log, step the world by hand and compare the log, clearing it between phases so
 * that each comparison covers one phase. The small components at the top act from inside a hook or
 * declare hooks in unusual ways. Logs are declared before the World because its teardown still
 * writes to them.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/EventLog.h"

using engine::SceneObject;
using engine::World;
using Labels = std::vector<std::string>;

namespace {

// The name serves as both object name and log label, so an entry can be matched to its object.
std::unique_ptr<SceneObject> Node(std::string name, std::vector<std::string>* log, int order = 0) {
    auto o = std::make_unique<SceneObject>(name);
    o->AddComponent<Recorder>(log, name, order);
    return o;
}

struct Spawner : engine::ComponentOf<Spawner> {
    static constexpr const char* kTypeName = "Spawner";
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void OnUpdate() override {
        // Spawns once; without the flag each later frame would add another object and more entries
        // to the log.
        if (!done) {
            done = true;
            SceneObject& made = Object().GetWorld()->CreateObject("Made");
            made.AddComponent<Recorder>(log, "M");
        }
    }
};

struct Killer : engine::ComponentOf<Killer> {
    static constexpr const char* kTypeName = "Killer";
    SceneObject* victim = nullptr;
    void OnUpdate() override {
        if (victim != nullptr) {
            Object().GetWorld()->Destroy(*victim);
            // Cleared at once because the victim is freed at the end of this frame, and the next
            // update would otherwise pass on a dangling pointer.
            victim = nullptr;
        }
    }
};

// Hooks declared every way a component may declare them: the frame must call each.
struct CountsFrames : engine::ComponentOf<CountsFrames> {
    static constexpr const char* kTypeName = "CountsFrames";
    int calls = 0;
    void OnUpdate() override { ++calls; }
};

class KeepsItsHookPrivate : public engine::ComponentOf<KeepsItsHookPrivate> {
public:
    static constexpr const char* kTypeName = "KeepsItsHookPrivate";
    int calls = 0;

private:
    // Private access limits only callers that name the hook through this class; a virtual call
    // through the base still reaches it.
    void OnLateUpdate() override { ++calls; }
};

// Takes the final class as a parameter so that ComponentOf is given that type, while the hook
// itself is declared one level up from it.
template <class T>
struct FixedStepBase : engine::ComponentOf<T> {
    int calls = 0;
    void OnFixedUpdate() override { ++calls; }
};

struct InheritsItsHook : FixedStepBase<InheritsItsHook> {
    static constexpr const char* kTypeName = "InheritsItsHook";
};

struct SelfOff : engine::ComponentOf<SelfOff> {
    static constexpr const char* kTypeName = "SelfOff";
    void OnCreate() override { Object().SetActive(false); }
};

TEST(Lifecycle, SceneLoadCreatesInHierarchyOrderThenStartsByExecutionOrder) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    auto a = Node("A", &log, 5);
    a->AddChild(Node("A1", &log, -1));
    a->AddChild(Node("A2", &log, 5));
    auto b = Node("B", &log, 0);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(a));
    roots.push_back(std::move(b));
    world.AdoptScene(std::move(roots));

    // Created and enabled, object by object, depth first; nothing started yet.
    EXPECT_EQ(log, (Labels{"A:Create", "A:Enable", "A1:Create", "A1:Enable", "A2:Create", "A2:Enable",
                           "B:Create", "B:Enable"}));
    log.clear();
    world.Step(0.02);
    // Orders are A1 -1, B 0, A 5 and A2 5. The tie between A and A2 keeps the order in which they
    // were created.
    EXPECT_EQ(Only(log, "Start"), (Labels{"A1", "B", "A", "A2"}));
    // Every start runs before the first update of anyone.
    const auto firstUpdate =
        std::find_if(log.begin(), log.end(), [](auto& e) { return e.find("Update") != std::string::npos; });
    // Searching backwards yields a reverse iterator whose base() points one past the entry found.
    // With the last start at index 3 the left side below is 4, so the check passes only if the
    // first update is at index 4 or later.
    const auto lastStart =
        std::find_if(log.rbegin(), log.rend(), [](auto& e) { return e.find("Start") != std::string::npos; });
    EXPECT_LT(lastStart.base() - log.begin(), firstUpdate - log.begin() + 1);
    // Per-frame calls follow execution order too.
    EXPECT_EQ(Only(log, "Update"), (Labels{"A1", "B", "A", "A2"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    auto parent = Node("P", &log);
    auto child = Node("C", &log);
    // Switched off while still detached, so adoption must pass over it without creating it.
    child->SetActive(false);
    parent->AddChild(std::move(child));
    SceneObject& p = world.Adopt(std::move(parent));
    EXPECT_EQ(log, (Labels{"P:Create", "P:Enable"}));
    log.clear();
    world.Step(0.02);
    EXPECT_EQ(Only(log, "Update"), (Labels{"P"}));

    SceneObject& c = p.Child(0);
    log.clear();
    // Activation runs Create and Enable inside this call, while Start is left to the next step.
    c.SetActive(true);
    EXPECT_EQ(log, (Labels{"C:Create", "C:Enable"}));
    log.clear();
    world.Step(0.02);
    EXPECT_EQ(Only(log, "Start"), (Labels{"C"}));

    log.clear();
    p.SetActive(false);
    // One switch on the parent reaches the child too, parent first, and leaves the child's own
    // flag as it was.
    EXPECT_EQ(log, (Labels{"P:Disable", "C:Disable"}));
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
    log.clear();
    p.SetActive(true);
    // Created once only; enabled again.
    EXPECT_EQ(log, (Labels{"P:Enable", "C:Enable"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    auto o = std::make_unique<SceneObject>("O");
    // Disabling the component does not hold back Create, which depends on the object being active;
    // it holds back Enable, Start and the frame hooks.
    o->AddComponent<Recorder>(&log, "R").SetEnabled(false);
    SceneObject& obj = world.Adopt(std::move(o));
    world.Step(0.02);
    EXPECT_EQ(log, (Labels{"R:Create"}));
    auto* r = obj.GetComponent<Recorder>();
    log.clear();
    r->SetEnabled(true);
    world.Step(0.02);
    EXPECT_EQ(log[0], "R:Enable");
    EXPECT_EQ(Only(log, "Start"), (Labels{"R"}));
    log.clear();
    r->SetEnabled(false);
    world.Step(0.02);
    // Disable is the sole entry although a whole frame ran, so no frame hook reaches a disabled
    // component.
    EXPECT_EQ(log, (Labels{"R:Disable"}));
}

TEST(Lifecycle, ComponentDisabledBeforeItsStartStartsWhenEnabledAgain) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& o = world.CreateObject("O");
    auto& r = o.AddComponent<Recorder>(&log, "R");
    // Its Start is still pending at this point. The step below must hold that start back without
    // losing it, so that enabling the component later still delivers it.
    r.SetEnabled(false);
    world.Step(0.02);
    EXPECT_TRUE(Only(log, "Start").empty());
    r.SetEnabled(true);
    world.Step(0.02);
    EXPECT_EQ(Only(log, "Start"), (Labels{"R"}));
}

TEST(Lifecycle, InstanceMadeDuringPlayStartsBeforeItsFirstUpdate) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    world.CreateObject("S").AddComponent<Spawner>().log = &log;
    world.Step(0.02);
    // Created at once; not updated before its start.
    EXPECT_EQ(log, (Labels{"M:Create", "M:Enable"}));
    log.clear();
    // Start must be the first entry of this frame, ahead of any fixed step or update.
    world.Step(0.02);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "M:Start");
}

TEST(Lifecycle, FixedStepsFollowTheAccumulatorAndUseTheFixedDelta) {
    World world;
    world.GetClock().SetFixedDeltaTime(0.02f);
    // A null log switches off the entries only; the recorder still gathers the deltas checked
    // below.
    Recorder& r = world.CreateObject("O").AddComponent<Recorder>(nullptr, "R");
    // 1/60 s frames: 3 frames make 0.05 s, two fixed steps with 0.01 s left over.
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0 / 60.0);
    }
    EXPECT_EQ(r.fixedDeltas.size(), 2u);
    for (float d : r.fixedDeltas) {
        EXPECT_FLOAT_EQ(d, 0.02f);
    }
    ASSERT_EQ(r.frameDeltas.size(), 3u);
    EXPECT_FLOAT_EQ(r.frameDeltas[0], 1.0f / 60.0f);
    EXPECT_NEAR(world.GetClock().TimeSinceStart(), 0.05, 1e-9);
}

TEST(Lifecycle, FixedStepsPerFrameAreCapped) {
    World world;
    world.GetClock().SetFixedDeltaTime(0.02f);
    world.GetClock().SetMaxFixedSteps(3);
    Recorder& r = world.CreateObject("O").AddComponent<Recorder>(nullptr, "R");
    world.Step(1.0);  // a long hitch: 50 steps due, 3 run, the rest is dropped
    EXPECT_EQ(r.fixedDeltas.size(), 3u);
    // If the 47 dropped steps had been kept, this frame would run 3 more and the total would be 6.
    // Only the one newly due step runs, giving 4.
    world.Step(0.02);
    EXPECT_EQ(r.fixedDeltas.size(), 4u);
}

TEST(Lifecycle, EveryFrameHookRunsHoweverItsClassDeclaresIt) {
    World world;
    world.GetClock().SetFixedDeltaTime(0.02f);
    auto& counts = world.CreateObject("Counts").AddComponent<CountsFrames>();
    auto& hidden = world.CreateObject("Hidden").AddComponent<KeepsItsHookPrivate>();
    auto& inherited = world.CreateObject("Inherited").AddComponent<InheritsItsHook>();
    // Made from a template: the copy calls its hooks as the original does.
    SceneObject& original = world.CreateObject("Original");
    original.AddComponent<KeepsItsHookPrivate>();
    // The original is live as well and runs its own hooks; the count checked is that of the copy.
    auto& copy = *world.Instantiate(original).GetComponent<KeepsItsHookPrivate>();
    // The frame time equals the fixed delta, so each frame makes one fixed step and the fixed
    // counter matches the others at 3.
    for (int i = 0; i < 3; ++i) {
        world.Step(0.02);
    }
    EXPECT_EQ(counts.calls, 3);
    EXPECT_EQ(hidden.calls, 3);
    EXPECT_EQ(inherited.calls, 3);
    EXPECT_EQ(copy.calls, 3);
}

TEST(Lifecycle, FrameOrderIsFixedUpdateLateThenDestruction) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    world.CreateObject("O").AddComponent<Recorder>(&log, "R");
    // The first frame uses up Start, so the second one shows just the hooks that repeat.
    world.Step(0.02);
    log.clear();
    world.Step(0.02);
    EXPECT_EQ(log, (Labels{"R:Fixed", "R:Update", "R:Late"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    auto& killer = world.CreateObject("K").AddComponent<Killer>();
    SceneObject& victim = world.CreateObject("V");
    victim.AddComponent<Recorder>(&log, "V");
    auto& child = world.CreateObject("VC", &victim.GetTransform());
    child.AddComponent<Recorder>(&log, "VC");
    // A weak token tells whether the victim was freed without touching its memory, which is gone
    // after the second step.
    const std::weak_ptr<void> token = victim.LifeToken();
    world.Step(0.02);
    log.clear();
    killer.victim = &victim;
    world.Step(0.02);
    // Still updated in late update of the frame it was destroyed in; then torn down, parent first.
    EXPECT_EQ(log, (Labels{"V:Fixed", "VC:Fixed", "V:Update", "VC:Update", "V:Late", "VC:Late", "V:Disable",
                           "V:Destroy", "VC:Disable", "VC:Destroy"}));
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(world.Find("V"), nullptr);
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& o = world.CreateObject("O");
    auto& r = o.AddComponent<Recorder>(&log, "R");
    world.Step(0.02);
    log.clear();
    world.Destroy(r);
    // The component is still attached after Destroy, because removal waits for the end of the
    // frame just as it does for objects.
    EXPECT_EQ(o.GetComponent<Recorder>(), &r);
    world.Step(0.02);
    EXPECT_EQ(Only(log, "Destroy"), (Labels{"R"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(world.Find("O"), nullptr);
}

TEST(Lifecycle, UnloadKeepsObjectsThatSurviveLoads) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& keep = world.CreateObject("Keep");
    keep.AddComponent<Recorder>(&log, "K");
    world.KeepAcrossLoads(keep);
    world.CreateObject("Gone").AddComponent<Recorder>(&log, "G");
    world.Step(0.02);
    log.clear();
    // Unloading tears objects down inside the call, so the log is complete without another step,
    // unlike after Destroy.
    world.UnloadScene();
    EXPECT_EQ(log, (Labels{"G:Disable", "G:Destroy"}));
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_EQ(world.Find("Gone"), nullptr);
}

TEST(Lifecycle, KeepingAChildMovesItToTheRootKeepingItsPose) {
    World world;
    SceneObject& parent = world.CreateObject("P");
    parent.GetTransform().SetPosition({1, 2, 3});
    SceneObject& child = world.CreateObject("C", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // The parent stands at (1, 2, 3) and the child at (1, 0, 0) below it, so the world position is
    // (2, 2, 3). That value has to become the child's local position once it has no parent.
    world.KeepAcrossLoads(child);
    EXPECT_EQ(child.ParentObject(), nullptr);
    EXPECT_EQ(child.GetTransform().Position(), engine::Vec3(2, 2, 3));
    world.UnloadScene();
    EXPECT_NE(world.Find("C"), nullptr);
}

TEST(Lifecycle, HookThatDeactivatesItsOwnObjectStopsTheRest) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    auto o = std::make_unique<SceneObject>("O");
    // Added before the Recorder so that its hook runs first; the other way round, the Recorder
    // would already have logged its Create.
    o->AddComponent<SelfOff>();
    o->AddComponent<Recorder>(&log, "R");
    o->AddChild(Node("C", &log));
    world.Adopt(std::move(o));
    // Neither the later component nor the child were created: the object went inactive first.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(world.Find("O")->ActiveInHierarchy());
}

}  // namespace

namespace {

TEST(Lifecycle, ComponentDestroyedBeforeItsStartNeverStarts) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world;
    SceneObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(&log, "A");
    SceneObject& b = world.CreateObject("B");
    b.AddComponent<Recorder>(&log, "B");
    // Neither has started; B goes at once, as a scene unload does.
    world.KeepAcrossLoads(a);
    // B is torn down while its Start is still pending, so the pending start has to be dropped with
    // it. Otherwise the next step would call into a freed component.
    world.UnloadScene();
    world.Step(0.02);
    EXPECT_EQ(Only(log, "Start"), (Labels{"A"}));
    EXPECT_EQ(Only(log, "Destroy"), (Labels{"B"}));
}

}  // namespace
