/*
 * Checks the shipped generator template itself, without running the game logic: its child order,
 * scales and geometry must fit what the components and the default record expect. SetUp
 * instantiates the template at an offset place. BoxesOf turns a piece into world matrices of unit
 * boxes, for its present pose or a supplied one, and Corners and Inside answer geometric questions
 * about those boxes. The tests use them to compare the assembled pieces with the intact model and
 * the scattered pieces with the ground, the machine and the pile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "game/core/DataController.h"
#include "game/economy/HealthCanvasControl.h"
#include "game/economy/MoneyPileGrid.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::Mat4;
using engine::SceneObject;
using engine::Vec3;

// The shipped generator template, placed away from the origin so that world and local values
// differ.
class GeneratorTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered before the template that uses them is loaded.
        GameAssetRoot::RegisterComponents();
        const SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Generator");
        ASSERT_NE(prototype, nullptr);
        generator = &world.Instantiate(*prototype);
        generator->GetTransform().SetPosition(kPlace);
        defaults = DataController::DefaultRecord();
        ASSERT_NE(defaults, nullptr);
    }

    // These accessors depend on the child order: the pieces are the generator's third child, and
    // the pile anchor is the second child of its label.
    SceneObject& Pieces() const { return generator->Child(2); }
    SceneObject& PileAnchor() const { return generator->Child(0).Child(1); }

    // The unit boxes a piece is drawn with, each as its world matrix, for the piece placed with
    // `pieceWorld` instead of where it is.
    static std::vector<Mat4> BoxesOf(const SceneObject& piece, const Mat4& pieceWorld) {
        std::vector<Mat4> boxes;
        // Undoing the piece's present matrix leaves each box relative to its piece, and pieceWorld
        // then puts it into the wanted pose. Passing the piece's own matrix gives the boxes where
        // they are now.
        const Mat4 toPiece = glm::inverse(piece.GetTransform().LocalToWorldMatrix());
        for (const engine::MeshRenderer* renderer :
             piece.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // The corner and inside calculations hold for a unit cube only, so a panel with
            // another mesh has to fail here.
            EXPECT_EQ(renderer->mesh, "Box") << piece.Name();
            boxes.push_back(pieceWorld * toPiece * renderer->Object().GetTransform().LocalToWorldMatrix());
        }
        return boxes;
    }
    static std::vector<Vec3> Corners(const Mat4& box) {
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the side on each axis: 5 is binary 101 and gives
            // (0.5, -0.5, 0.5).
            const Vec3 unit((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            corners.push_back(Vec3(box * engine::Vec4(unit, 1.0f)));
        }
        return corners;
    }
    static bool Inside(const Mat4& box, Vec3 point, float tolerance) {
        const Vec3 unit = Vec3(glm::inverse(box) * engine::Vec4(point, 1.0f));
        // The column lengths are the box's edge lengths in the world, which lets the tolerance be
        // a world distance whatever the scale. With an edge of 2 and a tolerance of 0.001, a unit
        // coordinate of 0.5004 lies at 1.0008 and passes, while 0.501 lies at 1.002 and does not.
        const Vec3 size(glm::length(Vec3(box[0])), glm::length(Vec3(box[1])), glm::length(Vec3(box[2])));
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(unit[axis]) * size[axis] > 0.5f * size[axis] + tolerance) {
                return false;
            }
        }
        return true;
    }

    static constexpr Vec3 kPlace{12.0f, 0.0f, -7.0f};
    // Constructed before SetUp loads the template, so the check for an empty log covers loading
    // and instantiation too.
    engine::LogCapture log;
    engine::World world;
    SceneObject* generator = nullptr;
    const SaveGameData* defaults = nullptr;
};

TEST_F(GeneratorTemplateTest, TheGeneratorHasTheLayoutItsComponentsUse) {
    // The highest child index used in these tests is 5, so fewer than six children must stop the
    // test before anything is indexed.
    ASSERT_GE(generator->ChildCount(), 6u);
    const auto* model = generator->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(model, nullptr) << "the intact model is the generator's own renderer";
    EXPECT_TRUE(model->Enabled());

    const SceneObject& label = generator->Child(0);
    EXPECT_TRUE(label.CompareTag("Interactable"));
    const auto* trigger = label.GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    ASSERT_GE(label.ChildCount(), 2u) << "the label's second child is the pile anchor";

    EXPECT_NE(generator->Child(1).GetComponent<HealthCanvasControl>(), nullptr);
    EXPECT_FALSE(Pieces().ActiveSelf()) << "nothing hides the pieces before the first breakdown";
    // Each piece needs one position and one rotation in the default record, so adding a piece to
    // the template means adding to both lists.
    EXPECT_EQ(Pieces().ChildCount(), defaults->brokenPartPositions->size());
    EXPECT_EQ(Pieces().ChildCount(), defaults->brokenPartRotations->size());
    EXPECT_FALSE(generator->Child(4).ActiveSelf()) << "the smoke starts off";
    EXPECT_NE(generator->Child(4).GetComponent<engine::ParticleSystem>(), nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(GeneratorTemplateTest, WhatTweensScaleUniformlyIsUniformlyScaled) {
    // The piece flights and the pile flight are timed by tweens that make the scale uniform, and
    // a new bill grows uniformly under the spawn point: any of them scaled unevenly would change
    // shape.
    std::vector<const SceneObject*> objects = {&PileAnchor(), &generator->Child(5)};
    for (std::size_t k = 0; k < Pieces().ChildCount(); ++k) {
        objects.push_back(&Pieces().Child(k));
    }
    for (const SceneObject* object : objects) {
        // The world scale includes that of the parents, so an uneven scale higher up in the
        // template is caught as well.
        const Vec3 scale = object->GetTransform().LossyScale();
        EXPECT_NEAR(scale.y, scale.x, 1e-4f) << object->Path();
        EXPECT_NEAR(scale.z, scale.x, 1e-4f) << object->Path();
    }
    EXPECT_NEAR(generator->Child(5).GetTransform().LossyScale().x, 1.0f, 1e-4f)
        << "bills grow to their own size";
}

TEST_F(GeneratorTemplateTest, ThePiecesAssembledCoverTheIntactModelAndStayInsideIt) {
    std::vector<Mat4> panels;
    for (std::size_t k = 0; k < Pieces().ChildCount(); ++k) {
        const SceneObject& piece = Pieces().Child(k);
        for (const Mat4& box : BoxesOf(piece, piece.GetTransform().LocalToWorldMatrix())) {
            panels.push_back(box);
        }
    }
    // The intact model is the part of the generator's box above the ground it stands on.
    const Vec3 half = generator->GetTransform().LossyScale() * 0.5f;
    // The box is centred on the generator's place at ground height, so its lower half is
    // underground. Leaving out half.y makes the ground the lower limit.
    const Vec3 low = kPlace - Vec3(half.x, 0.0f, half.z);
    const Vec3 high = kPlace + half;
    for (const Mat4& panel : panels) {
        // A box is convex, so if its eight corners are within the limits, all of it is.
        for (const Vec3& corner : Corners(panel)) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(corner[axis], low[axis] - 1e-3f);
                EXPECT_LE(corner[axis], high[axis] + 1e-3f);
            }
        }
    }
    // Points all over the top and the four sides each lie on some piece.
    const int steps = 12;
    // Gaps are counted and reported once, instead of one failure for each of hundreds of points.
    int uncovered = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const float u = static_cast<float>(i) / steps;
            const float v = static_cast<float>(j) / steps;
            const Vec3 span = high - low;
            const std::vector<Vec3> points = {
                {low.x + u * span.x, high.y, low.z + v * span.z},  // top
                {low.x + u * span.x, low.y + v * span.y, low.z},   // front
                {low.x + u * span.x, low.y + v * span.y, high.z},  // back
                {low.x, low.y + v * span.y, low.z + u * span.z},   // left
                {high.x, low.y + v * span.y, low.z + u * span.z},  // right
            };
            for (const Vec3& point : points) {
                const bool covered = std::any_of(panels.begin(), panels.end(), [&](const Mat4& panel) {
                    // The points lie exactly on the surface, so without a tolerance rounding alone
                    // could put them outside a panel.
                    return Inside(panel, point, 1e-3f);
                });
                uncovered += covered ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(uncovered, 0);
}

TEST_F(GeneratorTemplateTest, BrokenPiecesLieOnTheGroundClearOfTheMachineAndThePile) {
    // The pile's footprint: its grid of two columns by four rows of bills, with a bill's reach.
    const float pileScale = PileAnchor().GetTransform().LossyScale().x;
    const Vec3 pileLow = PileAnchor().GetTransform().Position() - Vec3(0.45f);
    // Two columns have one gap between them and four rows have three, hence one X offset and three
    // Z offsets. The reach of 0.45 is added in world units and not scaled.
    const Vec3 pileHigh = PileAnchor().GetTransform().Position() +
                          pileScale * Vec3(MoneyPileGrid::kOffsetX, 0.0f, 3 * MoneyPileGrid::kOffsetZ) +
                          Vec3(0.45f);
    const Vec3 half = generator->GetTransform().LossyScale() * 0.5f;
    for (std::size_t k = 0; k < Pieces().ChildCount(); ++k) {
        const SceneObject& piece = Pieces().Child(k);
        const Vec3 offset = (*defaults->brokenPartPositions)[k].ToVector();
        const engine::Quat rotation = (*defaults->brokenPartRotations)[k].ToQuaternion();
        // The pose a piece has after its flight, built from the default record, so no breakdown
        // has to be played.
        const Mat4 lying = glm::translate(Mat4(1.0f), kPlace + offset) * glm::mat4_cast(rotation);
        // The huge start value also makes a piece without any box fail the ground check below.
        float lowest = 1e9f;
        for (const Mat4& panel : BoxesOf(piece, lying)) {
            for (const Vec3& corner : Corners(panel)) {
                lowest = std::min(lowest, corner.y);
                const Vec3 d = corner - kPlace;
                // Height is ignored here and for the pile: a corner above the machine's footprint,
                // widened by 0.1, fails just like one at ground level.
                EXPECT_FALSE(std::abs(d.x) < half.x + 0.1f && std::abs(d.z) < half.z + 0.1f)
                    << piece.Name() << " lies in the machine";
                EXPECT_FALSE(corner.x > pileLow.x && corner.x < pileHigh.x && corner.z > pileLow.z &&
                             corner.z < pileHigh.z)
                    << piece.Name() << " lies on the pile";
            }
        }
        // The lowest corner may be 0.03 off in either direction, so a piece that floats fails as
        // well as one that sinks in.
        EXPECT_NEAR(lowest, kPlace.y, 0.03f) << piece.Name() << " rests on the ground";
    }
}

}  // namespace
}  // namespace stackfort::test
