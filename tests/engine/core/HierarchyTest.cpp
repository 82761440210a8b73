/*
 * Covers component search through a tree, cloning, weak references and access to fields by name.
 * Marker serves as the test component: its registered fields are what the cloner copies and remaps
 * and what the registry loads and saves. The fixture registers it before each test and owns a
 * fresh World. Destruction is deferred, so tests that need an object gone step the world once
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectCloner.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "tests/engine/core/EventLog.h"

using engine::SceneObject;
using engine::World;

namespace {

// Has a plain value plus a pointer to an object, one to a transform and a list of components, so a
// single clone exercises each kind of reference.
struct Marker : engine::ComponentOf<Marker> {
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
    SceneObject* target = nullptr;
    engine::Transform* targetTransform = nullptr;
    std::vector<Marker*> peers;
    static void Describe(engine::TypeBuilder<Marker>& t) {
        t.Field("value", &Marker::value);
        t.Field("target", &Marker::target);
        t.Field("targetTransform", &Marker::targetTransform);
        t.Field("peers", &Marker::peers);
    }
};

class HierarchyTest : public ::testing::Test {
protected:
    // Runs before each test, so the same type is registered repeatedly and Register has to accept
    // that.
    void SetUp() override { engine::TypeRegistry::Instance().Register<Marker>(); }
    World world;
};

TEST_F(HierarchyTest, ComponentSearchInChildrenIsDepthFirstAndSkipsInactiveUnlessAsked) {
    SceneObject& root = world.CreateObject("Root");
    SceneObject& a = world.CreateObject("A", &root.GetTransform());
    SceneObject& a1 = world.CreateObject("A1", &a.GetTransform());
    SceneObject& b = world.CreateObject("B", &root.GetTransform());
    a1.AddComponent<Marker>().value = 1;
    b.AddComponent<Marker>().value = 2;
    // A1 lies deeper than B but under the first child, so depth-first order finds 1; a
    // breadth-first search would find 2.
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 1);
    // A1 keeps its own active flag and is skipped because its parent is off.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 2);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 1);
    auto all = root.GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->value, 1);
    // The search begins at the object itself, and needs the flag because A1 is inactive through A.
    EXPECT_EQ(a1.GetComponentInParent<Marker>(true)->value, 1);
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), nullptr);
}

TEST_F(HierarchyTest, CloneCopiesTheTreeAndRemapsInnerReferences) {
    auto proto = std::make_unique<SceneObject>("Proto");
    auto child = std::make_unique<SceneObject>("Child");
    child->SetTag("Money");
    child->SetActive(false);
    child->GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& childRef = proto->AddChild(std::move(child));
    SceneObject outside("Outside");
    auto& m = proto->AddComponent<Marker>();
    m.value = 7;
    m.target = &childRef;
    m.targetTransform = &outside.GetTransform();
    auto& childMarker = childRef.AddComponent<Marker>();
    // One entry points back at the marker itself and one into the child, so remapping has to work
    // for the root of the copy as well as below it.
    m.peers = {&m, &childMarker};

    SceneObject& copy = world.Instantiate(*proto);
    auto* cm = copy.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->target, &copy.Child(0));
    EXPECT_EQ(cm->targetTransform, &outside.GetTransform());  // outside the tree: kept
    EXPECT_EQ(cm->peers[0], cm);
    EXPECT_EQ(cm->peers[1], copy.Child(0).GetComponent<Marker>());
    EXPECT_EQ(copy.Child(0).Tag(), "Money");
    EXPECT_FALSE(copy.Child(0).ActiveSelf());
    EXPECT_EQ(copy.Child(0).GetTransform().LocalPosition(), engine::Vec3(0, 1, 0));
    // The prototype stays detached and untouched.
    EXPECT_FALSE(proto->IsLive());
    EXPECT_EQ(m.target, &childRef);
}

TEST_F(HierarchyTest, InstancesRunTheirLifecycleAndTemplatesDoNot) {
    std::vector<std::string> log;
    SceneObject proto("Proto");
    proto.AddComponent<Recorder>(&log, "R");
    EXPECT_TRUE(log.empty());
    SceneObject& instance = world.Instantiate(proto);
    EXPECT_EQ(log, (std::vector<std::string>{"R:Create", "R:Enable"}));
    // Gone before the log, which the fixture's world would outlive.
    world.Destroy(instance);
    // Destroy takes effect at the end of a frame, so this step is what removes the instance while
    // the log still exists.
    world.Step(0.02);
}

TEST_F(HierarchyTest, WeakRefReadsNullOnceTheObjectIsGone) {
    SceneObject& o = world.CreateObject("O");
    auto& marker = o.AddComponent<Marker>();
    engine::WeakRef<Marker> ref(&marker);
    engine::WeakRef<SceneObject> objectRef(&o);
    world.Destroy(o);
    // Reading the object after Destroy is valid only because it is kept until the step below.
    EXPECT_TRUE(o.IsDestroyed());
    EXPECT_EQ(ref.Get(), &marker);  // still there until the frame ends
    world.Step(0.02);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(objectRef);
}

TEST_F(HierarchyTest, RegistryReadsAndWritesFieldsByName) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("Marker");
    ASSERT_NE(info, nullptr);
    auto component = info->create();
    // Answers a path lookup at once with null and notes the path, which shows that the field asked
    // the context for its object.
    struct NoFiles : engine::FieldLoadContext {
        std::vector<std::string> paths;
        void ResolveObject(std::string_view path, std::function<void(SceneObject*)> assign) override {
            paths.emplace_back(path);
            assign(nullptr);
        }
        const SceneObject* LoadTemplate(std::string_view) override { return nullptr; }
    } context;
    info->FindField("value")->load(*component, 42, context);
    EXPECT_EQ(info->FindField("value")->save(*component), 42);
    // Text in a number field must throw, and so must 1e12 below, which is far above the 2147483647
    // a 32-bit int can hold.
    EXPECT_THROW(info->FindField("value")->load(*component, "forty", context), engine::FieldError);
    EXPECT_THROW(info->FindField("value")->load(*component, 1e12, context), engine::FieldError);
    info->FindField("target")->load(*component, "A/B", context);
    EXPECT_EQ(context.paths, (std::vector<std::string>{"A/B"}));
    EXPECT_EQ(info->FindField("nope"), nullptr);
}

}  // namespace
