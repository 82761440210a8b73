/*
 * Runs the same contact tests on each component that hurts an enemy by touching it. MakePart hangs
 * the component under test on a small trigger sphere, the tests move or place that sphere, and the
 * result shows in the enemy's hp or in the problems logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/defence/Bullet.h"
#include "game/defence/TurretPart.h"
#include "tests/game/defence/TowerAttackFixture.h"

namespace stackfort::test {
namespace {

struct ContactPart {
    std::string name;
    std::function<void(engine::SceneObject&)> attach;
};

// GoogleTest finds this overload by argument lookup and shows the name in place of the object's
// raw bytes.
void PrintTo(const ContactPart& part, std::ostream* out) {
    *out << part.name;
}

class ContactHitTest : public TowerAttackFixture, public ::testing::WithParamInterface<ContactPart> {
protected:
    // A small trigger on the "Projectile" layer carrying the part, at `at`.
    engine::SceneObject& MakePart(engine::Vec3 at) {
        engine::SceneObject& part = world.CreateObject(GetParam().name);
        part.SetLayer(11);
        part.GetTransform().SetPosition(at);
        auto& volume = part.AddComponent<engine::SphereCollider>();
        volume.SetTrigger(true);
        volume.SetRadius(0.3f);
        // The component is attached last, when the object already has its layer, place and trigger
        // volume.
        GetParam().attach(part);
        return part;
    }
};

// Each touch by an enemy is one tower hit; staying inside is not a new touch.
TEST_P(ContactHitTest, EachTouchGivesTheEnemyOneTowerHit) {
    Enemy& enemy = AddEnemy(engine::Vec3(0.0f), 5);
    engine::SceneObject& part = MakePart(engine::Vec3(0.0f, 0.8f, 0.0f));
    Advance(0.5);
    EXPECT_EQ(enemy.hp, 4);

    // Moving the part away ends the contact, and the steps in between let the physics notice it.
    // The return is then a new touch and takes hp from 4 to 3.
    part.GetTransform().SetPosition(engine::Vec3(10.0f, 0.8f, 0.0f));
    Advance(2.0 * kStep);
    part.GetTransform().SetPosition(engine::Vec3(0.0f, 0.8f, 0.0f));
    Advance(2.0 * kStep);
    EXPECT_EQ(enemy.hp, 3);
}

TEST_P(ContactHitTest, ColliderThatIsNoEnemyIsIgnored) {
    // On the enemies' layer, so that the part hears of it, but without an Enemy.
    engine::SceneObject& crate = world.CreateObject("Crate");
    crate.SetLayer(8);
    crate.AddComponent<engine::Rigidbody>().SetKinematic(true);
    crate.AddComponent<engine::BoxCollider>().SetTrigger(true);
    engine::SceneObject& part = MakePart(engine::Vec3(0.0f));
    Advance(0.5);
    // Proves that the two really touched; without it the test would also pass if they never met.
    EXPECT_TRUE(physics->Touching(*crate.GetComponent<engine::BoxCollider>(),
                                  *part.GetComponent<engine::SphereCollider>()));
    EXPECT_EQ(FirstProblem(), "");
}

// The part's name becomes the test's suffix, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Parts, ContactHitTest,
    ::testing::Values(ContactPart{"Bullet", [](engine::SceneObject& o) { o.AddComponent<Bullet>(); }},
                      ContactPart{"TurretPart",
                                  [](engine::SceneObject& o) { o.AddComponent<TurretPart>(); }}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace stackfort::test
