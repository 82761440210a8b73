#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

// A crate collider two levels down (Base, Holder, Crate) at (0, 0, 4), still for a few steps,
// so that the physics has seen it unchanged; then one change anywhere up its chain, or on the
// collider, must carry it onto a probe trigger. Every step also runs the physics' own checks.
struct Placement {
    PhysicsScene scene;
    engine::SceneObject& base = scene.Object("Base", Vec3(0.0f));
    engine::SceneObject& holder = scene.Object("Holder", Vec3(0.0f), &base.GetTransform());
    engine::SceneObject& crate = scene.Object("Crate", Vec3(0.0f, 0.0f, 4.0f), &holder.GetTransform());
    engine::BoxCollider& box = crate.AddComponent<engine::BoxCollider>();
    engine::SceneObject& shelf = scene.Object("Shelf", Vec3(4.0f, 0.0f, 0.0f));
    // The crate's collider under test: the box, or one a set-up puts in its place.
    engine::Collider* collider = &box;

    Placement() { crate.AddComponent<TriggerProbe>(&scene.log); }

    template <class T>
    T& Replace() {
        box.SetEnabled(false);
        T& made = crate.AddComponent<T>();
        collider = &made;
        return made;
    }
    engine::CapsuleCollider& Capsule(float radius, float height, engine::CapsuleAxis axis) {
        auto& capsule = Replace<engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetDirection(axis);
        return capsule;
    }
    engine::CapsuleCollider& CrateCapsule() { return static_cast<engine::CapsuleCollider&>(*collider); }
};

struct PlacementCase {
    const char* name;
    Vec3 probe;
    std::function<void(Placement&)> setUp;  // before the still steps
    std::function<void(Placement&)> change;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class ColliderPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ColliderPlacement, ChangeAfterStillStepsReachesTheProbe) {
    const PlacementCase& c = GetParam();
    Placement p;
    const engine::SphereCollider& probe = p.scene.Sphere("Probe", c.probe, 0.5f, true);
    if (c.setUp) {
        c.setUp(p);
    }
    p.scene.Step(3);
    ASSERT_THAT(p.scene.log, IsEmpty());

    c.change(p);
    p.scene.Step(12);
    EXPECT_THAT(p.scene.log, Contains("Probe:Enter:Crate"));
    EXPECT_TRUE(p.scene.physics.Touching(*p.collider, probe));
}

const Vec3 kBeside(4.0f, 0.0f, 4.0f);

INSTANTIATE_TEST_SUITE_P(
    AnyChange, ColliderPlacement,
    ::testing::Values(
        PlacementCase{"BaseMoved", kBeside, nullptr,
                      [](Placement& p) { p.base.GetTransform().SetPosition(Vec3(4.0f, 0.0f, 0.0f)); }},
        PlacementCase{"HolderMovedByATween", kBeside, nullptr,
                      [](Placement& p) {
                          engine::TweenManager::For(p.scene.world)
                              .Move(p.holder.GetTransform(), Vec3(4.0f, 0.0f, 0.0f), 0.1f);
                      }},
        PlacementCase{"BaseTurned", Vec3(4.0f, 0.0f, 0.0f), nullptr,
                      [](Placement& p) { p.base.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); }},
        // Stretched along x, the box reaches the probe beside it without moving.
        PlacementCase{"HolderScaled", kBeside, nullptr,
                      [](Placement& p) { p.holder.GetTransform().SetLocalScale(Vec3(9.0f, 1.0f, 1.0f)); }},
        PlacementCase{"CrateReparentedKeepingItsLocalPose", kBeside, nullptr,
                      [](Placement& p) { p.crate.GetTransform().SetParent(&p.shelf.GetTransform(), false); }},
        PlacementCase{
            "HolderReparentedKeepingItsLocalPose", kBeside, nullptr,
            [](Placement& p) { p.holder.GetTransform().SetParent(&p.shelf.GetTransform(), false); }},
        PlacementCase{"CrateResized", kBeside, nullptr,
                      [](Placement& p) { p.box.SetSize(Vec3(9.0f, 1.0f, 1.0f)); }},
        PlacementCase{"CrateCentreMoved", kBeside, nullptr,
                      [](Placement& p) { p.box.SetCenter(Vec3(4.0f, 0.0f, 0.0f)); }},
        PlacementCase{
            "CrateSphereGrown", kBeside,
            [](Placement& p) { p.Replace<engine::SphereCollider>().SetRadius(0.5f); },
            [](Placement& p) { static_cast<engine::SphereCollider&>(*p.collider).SetRadius(4.0f); }},
        PlacementCase{"CrateCapsuleTurned", kBeside,
                      [](Placement& p) { p.Capsule(0.5f, 9.0f, engine::CapsuleAxis::Y); },
                      [](Placement& p) { p.CrateCapsule().SetDirection(engine::CapsuleAxis::X); }},
        PlacementCase{"CrateCapsuleLengthened", kBeside,
                      [](Placement& p) { p.Capsule(0.5f, 1.0f, engine::CapsuleAxis::X); },
                      [](Placement& p) { p.CrateCapsule().SetHeight(9.0f); }},
        PlacementCase{"CrateCapsuleWidened", kBeside,
                      [](Placement& p) { p.Capsule(0.5f, 1.0f, engine::CapsuleAxis::Y); },
                      [](Placement& p) { p.CrateCapsule().SetRadius(4.0f); }},
        PlacementCase{"BaseMovedWhileInactive", kBeside, nullptr,
                      [](Placement& p) {
                          p.base.SetActive(false);
                          p.scene.Step();
                          p.base.GetTransform().SetPosition(Vec3(4.0f, 0.0f, 0.0f));
                          p.scene.Step();
                          p.base.SetActive(true);
                      }},
        // A trigger on a kinematic body that code moves, as the game moves its carried volumes.
        PlacementCase{"KinematicBaseMovedByCode", kBeside,
                      [](Placement& p) {
                          p.base.AddComponent<engine::Rigidbody>().SetKinematic(true);
                          p.box.SetTrigger(true);
                      },
                      [](Placement& p) { p.base.GetTransform().SetPosition(Vec3(4.0f, 0.0f, 0.0f)); }}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

// A static solid under a parent that a tween carries away pushes a resting body out of its way
// on every step of the move, and stays where the tween left it.
TEST(ColliderPlacement, StaticSolidUnderATweenedParentPushesARestingBody) {
    PhysicsScene scene;
    scene.Ground();
    engine::SceneObject& carrier = scene.Object("Carrier", Vec3(-3.0f, 0.0f, 0.0f));
    engine::SceneObject& paddle = scene.Object("Paddle", Vec3(-3.0f, 0.5f, 0.0f), &carrier.GetTransform());
    paddle.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.5f, 1.0f, 2.0f));
    engine::Rigidbody& crate = scene.BodyBox("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f));
    scene.Step(60);  // settled, and the paddle seen still
    ASSERT_NEAR(crate.GetTransform().Position().x, 0.0f, 1e-2f);

    engine::TweenManager::For(scene.world).Move(carrier.GetTransform(), Vec3(2.0f, 0.0f, 0.0f), 1.0f);
    scene.Step(90);
    // The paddle's face ends at x = 2.25; the crate, 0.5 deep, lies in front of it.
    EXPECT_GT(crate.GetTransform().Position().x, 2.6f);
    EXPECT_NEAR(paddle.GetTransform().Position().x, 2.0f, 1e-4f);
}

}  // namespace
