#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsScene.h"

using engine::Vec3;

namespace {

// A capsule of radius 0.5 and height 2 (its core runs from y -0.5 to 0.5) turned by `capsuleTurn`
// (Euler degrees) at the origin, against a box of size (2, 1, 2) or a sphere of radius 0.5 at
// `at`, turned by `otherTurn`. Gaps of a centimetre either side of touching: the trigger must
// tell them apart exactly, on faces, edges and caps alike.
struct OverlapCase {
    const char* name;
    bool box;  // otherwise a sphere
    Vec3 capsuleTurn;
    Vec3 at;
    Vec3 otherTurn;
    bool touching;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

// Which side is the trigger and which joined the physics first both change the path through
// Bullet (the pair's order and the algorithm's side), never the answer.
struct Arrangement {
    bool capsuleTrigger;
    bool otherTrigger;
    bool capsuleFirst;
};

class TriggerOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(TriggerOverlap, TouchesExactlyWhenTheShapesMeet) {
    const OverlapCase& c = GetParam();
    for (const Arrangement a : {Arrangement{true, false, true}, Arrangement{true, false, false},
                                Arrangement{false, true, true}, Arrangement{true, true, false}}) {
        PhysicsScene scene;
        engine::Collider* capsule = nullptr;
        engine::Collider* other = nullptr;
        const auto makeCapsule = [&] {
            engine::SceneObject& object = scene.Object("Capsule", Vec3(0.0f));
            object.GetTransform().SetEulerAngles(c.capsuleTurn);
            auto& shape = object.AddComponent<engine::CapsuleCollider>();
            shape.SetRadius(0.5f);
            shape.SetHeight(2.0f);
            shape.SetTrigger(a.capsuleTrigger);
            capsule = &shape;
        };
        const auto makeOther = [&] {
            if (c.box) {
                other = &scene.Box("Box", c.at, Vec3(2.0f, 1.0f, 2.0f), a.otherTrigger);
            } else {
                other = &scene.Sphere("Ball", c.at, 0.5f, a.otherTrigger);
            }
            other->GetTransform().SetEulerAngles(c.otherTurn);
        };
        if (a.capsuleFirst) {
            makeCapsule();
            makeOther();
        } else {
            makeOther();
            makeCapsule();
        }
        scene.Step();
        scene.Step();
        EXPECT_EQ(scene.physics.Touching(*capsule, *other), c.touching)
            << "capsule trigger " << a.capsuleTrigger << ", other trigger " << a.otherTrigger
            << ", capsule first " << a.capsuleFirst;
    }
}

constexpr float kGap = 0.01f;
const float kDiagonal = 1.0f / std::sqrt(2.0f);
// The box's top edge along z (x -1, y 0.5 in the box) placed on the line 45 degrees down and
// out from the centre of the capsule's lower cap, `distance` from it.
Vec3 EdgeBelowCap(float distance) {
    const Vec3 edge = Vec3(0.0f, -0.5f, 0.0f) + Vec3(kDiagonal, -kDiagonal, 0.0f) * distance;
    return edge + Vec3(1.0f, -0.5f, 0.0f);
}

// The rolled box's top edge `depth` below the point (0.1, 0, 0) of the capsule's core.
Vec3 RolledEdgeBelow(float depth) {
    const Vec3 edge = Vec3((1.0f - 0.5f) * kDiagonal, (1.0f + 0.5f) * kDiagonal, 0.0f);
    return Vec3(0.1f, -depth, 0.0f) - edge;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerOverlap,
    ::testing::Values(
        OverlapCase{"BoxTopJustBelowTheCap", true, Vec3(0.0f), Vec3(0.0f, -1.5f - kGap, 0.0f), Vec3(0.0f),
                    false},
        OverlapCase{"BoxTopJustIntoTheCap", true, Vec3(0.0f), Vec3(0.0f, -1.5f + kGap, 0.0f), Vec3(0.0f),
                    true},
        OverlapCase{"BoxSideJustClear", true, Vec3(0.0f), Vec3(1.5f + kGap, 0.2f, 0.0f), Vec3(0.0f), false},
        OverlapCase{"BoxSideJustTouching", true, Vec3(0.0f), Vec3(1.5f - kGap, 0.2f, 0.0f), Vec3(0.0f), true},
        OverlapCase{"BoxEdgeJustClearOfTheCap", true, Vec3(0.0f), EdgeBelowCap(0.5f + kGap), Vec3(0.0f),
                    false},
        OverlapCase{"BoxEdgeJustIntoTheCap", true, Vec3(0.0f), EdgeBelowCap(0.5f - kGap), Vec3(0.0f), true},
        // Lying along x, the capsule's lowest point is at y -0.5 along its whole core.
        OverlapCase{"LyingCapsuleJustAboveTheBox", true, Vec3(0.0f, 0.0f, 90.0f),
                    Vec3(0.9f, -1.0f - kGap, 0.0f), Vec3(0.0f), false},
        OverlapCase{"LyingCapsuleJustOnTheBox", true, Vec3(0.0f, 0.0f, 90.0f), Vec3(0.9f, -1.0f + kGap, 0.0f),
                    Vec3(0.0f), true},
        // A box turned 45 degrees about y shows the capsule its vertical edge at 1.414 from its centre.
        OverlapCase{"TurnedBoxEdgeJustClear", true, Vec3(0.0f),
                    Vec3(0.5f + std::sqrt(2.0f) + kGap, 0.0f, 0.0f), Vec3(0.0f, 45.0f, 0.0f), false},
        OverlapCase{"TurnedBoxEdgeJustTouching", true, Vec3(0.0f),
                    Vec3(0.5f + std::sqrt(2.0f) - kGap, 0.0f, 0.0f), Vec3(0.0f, 45.0f, 0.0f), true},
        // A box rolled 45 degrees about z holds its edge from (1, 0.5) in the box up at
        // (0.354, 1.061); the lying capsule crosses over it, nearest at a point inside its core.
        OverlapCase{"LyingCapsuleJustClearOfARolledBoxEdge", true, Vec3(0.0f, 0.0f, 90.0f),
                    RolledEdgeBelow(0.5f + kGap), Vec3(0.0f, 0.0f, 45.0f), false},
        OverlapCase{"LyingCapsuleJustOnARolledBoxEdge", true, Vec3(0.0f, 0.0f, 90.0f),
                    RolledEdgeBelow(0.5f - kGap), Vec3(0.0f, 0.0f, 45.0f), true},
        OverlapCase{"CoreInsideABigBox", true, Vec3(30.0f, 0.0f, 10.0f), Vec3(0.1f, 0.0f, 0.0f), Vec3(0.0f),
                    true},
        OverlapCase{"SphereJustClearOfTheSide", false, Vec3(0.0f), Vec3(1.0f + kGap, 0.3f, 0.0f), Vec3(0.0f),
                    false},
        OverlapCase{"SphereJustTouchingTheSide", false, Vec3(0.0f), Vec3(1.0f - kGap, 0.3f, 0.0f), Vec3(0.0f),
                    true},
        OverlapCase{"SphereJustClearOfTheTopCap", false, Vec3(0.0f), Vec3(0.0f, 1.5f + kGap, 0.0f),
                    Vec3(0.0f), false},
        OverlapCase{"SphereJustOnTheTopCap", false, Vec3(0.0f), Vec3(0.0f, 1.5f - kGap, 0.0f), Vec3(0.0f),
                    true},
        OverlapCase{"SphereJustOffAnAngledCapsuleEnd", false, Vec3(90.0f, 0.0f, 0.0f),
                    Vec3(0.0f, 0.0f, 1.5f + kGap), Vec3(0.0f), false},
        OverlapCase{"SphereJustOnAnAngledCapsuleEnd", false, Vec3(90.0f, 0.0f, 0.0f),
                    Vec3(0.0f, 0.0f, 1.5f - kGap), Vec3(0.0f), true},
        OverlapCase{"SphereCentreOnTheCore", false, Vec3(0.0f), Vec3(0.0f, 0.2f, 0.0f), Vec3(0.0f), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return std::string(p.param.name); });

// A trigger capsule walking off a box and back: the touch ends and begins again with the
// motion, one Enter and one Exit each time (no contact outlives the overlap).
TEST(TriggerOverlapMotion, AWalkingCapsuleEntersAndLeavesAStep) {
    PhysicsScene scene;
    scene.Box("Step", Vec3(0.0f, -0.5f, 0.0f), Vec3(2.0f, 1.0f, 2.0f));
    engine::SceneObject& walker = scene.Object("Walker", Vec3(0.0f, 0.99f, 0.0f));
    auto& capsule = walker.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(2.0f);
    capsule.SetTrigger(true);
    walker.AddComponent<TriggerProbe>(&scene.log);
    for (int i = 0; i <= 100; ++i) {  // from x 0 to x 3 and back: off the step past x 1.08
        const float x = 3.0f * (1.0f - std::abs(static_cast<float>(i) / 50.0f - 1.0f));
        walker.GetTransform().SetPosition(Vec3(x, 0.99f, 0.0f));
        scene.Step();
    }
    int enters = 0;
    int exits = 0;
    for (const std::string& entry : scene.log) {
        enters += entry == "Walker:Enter:Step" ? 1 : 0;
        exits += entry == "Walker:Exit:Step" ? 1 : 0;
    }
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(scene.physics.Touching(capsule, *scene.world.Find("Step")->GetComponent<engine::Collider>()));
}

}  // namespace
