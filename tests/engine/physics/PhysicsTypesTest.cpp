/*
 * Checks that physics components can be authored as data and still join a physics world. One test
 * creates components by type name and fills them from JSON, one copies a template object into a
 * world, and one makes the physics after the components and destroys it before them. Create and
 * Load both look types up in the shared TypeRegistry, so the types have to be registered before
 * either is called.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectCloner.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Json;
using engine::Vec3;

namespace {

// Loading a field takes a context for resolving references. The fields loaded here hold plain
// values, so this one drops the callback without running it and has no templates to give.
class NoReferences : public engine::FieldLoadContext {
public:
    void ResolveObject(std::string_view, std::function<void(engine::SceneObject*)>) override {}
    const engine::SceneObject* LoadTemplate(std::string_view) override { return nullptr; }
};

// Sets each JSON entry through the field of that name, and an unknown name fails the test. A
// failed ASSERT leaves only this function; the caller carries on with what was loaded so far.
void Load(engine::Component& component, const Json& fields) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(component.TypeName());
    ASSERT_NE(type, nullptr);
    NoReferences context;
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->load(component, value, context);
    }
}

// The caller owns the result and passes it on to AddComponent. An unregistered name gives null.
std::unique_ptr<engine::Component> Create(const char* typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    return type != nullptr ? type->create() : nullptr;
}

TEST(PhysicsTypes, CollidersAndBodiesAreAuthoredByFieldName) {
    engine::PhysicsTypes::Register();
    engine::SceneObject prototype("Bill");
    // static_cast checks nothing at run time, so this relies on the type name and the class in the
    // cast agreeing.
    auto& capsule = static_cast<engine::CapsuleCollider&>(prototype.AddComponent(Create("CapsuleCollider")));
    Load(capsule,
         Json::parse(
             R"({"isTrigger": true, "center": [0, 1, 0], "radius": 0.3, "height": 1.5, "direction": "Z"})"));
    EXPECT_TRUE(capsule.IsTrigger());
    EXPECT_EQ(capsule.Center(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule.Height(), 1.5f);
    EXPECT_EQ(capsule.Direction(), engine::CapsuleAxis::Z);

    auto& body = static_cast<engine::Rigidbody&>(prototype.AddComponent(Create("Rigidbody")));
    Load(
        body,
        Json::parse(
            R"({"mass": 0.2, "drag": 0.5, "useGravity": false, "isKinematic": true, "freezeRotationY": true})"));
    EXPECT_FLOAT_EQ(body.Mass(), 0.2f);
    EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    // Axis 1 is y, the one frozen in the JSON; x was not mentioned and has to stay free.
    EXPECT_TRUE(body.FreezesRotation(1));
    EXPECT_FALSE(body.FreezesRotation(0));

    const engine::TypeInfo* sphere = engine::TypeRegistry::Instance().Find("SphereCollider");
    ASSERT_NE(sphere, nullptr);
    EXPECT_NE(sphere->FindField("radius"), nullptr);
    EXPECT_NE(engine::TypeRegistry::Instance().Find("BoxCollider")->FindField("size"), nullptr);
}

TEST(PhysicsTypes, InstancedTemplateCopiesAuthoredValuesAndJoinsThePhysics) {
    engine::SceneObject prototype("Bill");
    prototype.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.3f, 0.02f, 0.15f));
    auto& body = prototype.AddComponent<engine::Rigidbody>();
    body.SetMass(0.5f);
    body.SetDrag(0.1f);

    PhysicsScene scene;
    engine::SceneObject& first = scene.world.Instantiate(prototype);
    engine::SceneObject& second = scene.world.Instantiate(prototype);
    // Both copies start where the template stands, so one is moved aside to keep them from pushing
    // each other.
    second.GetTransform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene.physics.BodyCount(), 2u);
    EXPECT_EQ(scene.physics.ColliderCount(), 2u);
    EXPECT_EQ(body.Physics(), nullptr) << "the detached template stays out";
    auto* copy = first.GetComponent<engine::Rigidbody>();
    ASSERT_NE(copy, nullptr);
    // Exact comparison is right here, since a copied float keeps its bits.
    EXPECT_EQ(copy->Mass(), 0.5f);
    EXPECT_EQ(copy->Drag(), 0.1f);
    EXPECT_EQ(first.GetComponent<engine::BoxCollider>()->Size(), Vec3(0.3f, 0.02f, 0.15f));

    scene.Step(5);
    EXPECT_LT(first.GetTransform().Position().y, 0.0f);
    EXPECT_LT(second.GetTransform().Position().y, 0.0f);
}

TEST(PhysicsTypes, PhysicsMadeLateTakesInWhatIsAlreadyLive) {
    engine::World world;
    engine::SceneObject& zone = world.CreateObject("Zone");
    auto& trigger = zone.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    engine::SceneObject& ball = world.CreateObject("Ball");
    auto& body = ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>();
    // Switched off before the physics exists, so this collider must be missing from the count of 2
    // below.
    world.CreateObject("Off").AddComponent<engine::SphereCollider>().Object().SetActive(false);
    {
        // The block ends the physics while the world and its components live on, which the checks
        // after it need.
        engine::PhysicsWorld physics(world);
        EXPECT_EQ(physics.ColliderCount(), 2u);
        EXPECT_EQ(physics.BodyCount(), 1u);
        EXPECT_EQ(engine::PhysicsWorld::Of(&world), &physics);
        world.Step(0.02);
        // Both spheres are at the origin, so a single step is enough for them to touch.
        EXPECT_TRUE(physics.Touching(trigger, *ball.GetComponent<engine::SphereCollider>()));
        EXPECT_THROW(engine::PhysicsWorld second(world), std::logic_error);
    }
    // Gone before the world: the components are let go, the body keeps its velocity.
    EXPECT_EQ(trigger.Physics(), nullptr);
    EXPECT_EQ(engine::PhysicsWorld::Of(&world), nullptr);
    EXPECT_LT(body.Velocity().y, 0.0f);
    // A step after the physics is gone would run into anything the world still held of it.
    world.Step(0.02);
}

}  // namespace
