/*
 * Checks the shipped tower models against what an attack needs from them, once for each entry of
 * the layout table. Each test loads a private copy of a model, finds the turning part and the
 * muzzle by child path, turns the part in four directions and measures the drawn parts in world
 * space. One test walks up the three levels and compares each with the one below; the other
 * compares the silhouette with level one. Both end by requiring an empty log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectCloner.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/services/LogCapture.h"
#include "tests/game/defence/TowerLayouts.h"

namespace stackfort::test {
namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// The slot pad a tower stands on is 3 x 3 units; the character is 2 units tall.
constexpr float kPadHalf = 1.5f;
constexpr float kCharacterHeight = 2.0f;
// Each part is one instance to draw; up to 23 towers stand in the world at once.
constexpr std::size_t kPartBudget = 40;

// The box starts inside out, so the first corner replaces both ends. With no renderers it stays
// that way, and a model with nothing drawn fails the height check.
struct DrawnBox {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
};

// World bounds of every part that is drawn.
DrawnBox PartBounds(const SceneObject& model) {
    DrawnBox box;
    // `true` takes in inactive parts too, so a part that is switched off still has to fit.
    for (const auto* renderer : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::MeshBounds local = engine::PrimitiveMeshes::Get(renderer->MeshIndex()).Bounds();
        const engine::Mat4 toWorld = renderer->Object().GetTransform().LocalToWorldMatrix();
        // The three bits of `corner` pick min or max for x, y and z: 5 is binary 101, so max x,
        // min y, max z. All eight corners are needed because a rotated box can have its world
        // extremes at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 point((corner & 1) ? local.max.x : local.min.x,
                             (corner & 2) ? local.max.y : local.min.y,
                             (corner & 4) ? local.max.z : local.min.z);
            const Vec3 world(toWorld * engine::Vec4(point, 1.0f));
            box.min = glm::min(box.min, world);
            box.max = glm::max(box.max, world);
        }
    }
    return box;
}

class TowerModelsTest : public ::testing::TestWithParam<TowerLayout> {
protected:
    void SetUp() override { engine::EngineComponents::Register(); }

    // A copy of the template that the test may turn.
    std::unique_ptr<SceneObject> Load(const std::string& name) {
        // Templates are shared and const, so the test turns a clone. A missing template gives
        // null, which the callers assert on.
        const SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Towers/" + name);
        return prototype == nullptr ? nullptr : engine::ObjectCloner::Clone(*prototype);
    }

    Quat Aim(Vec3 direction) const {
        // The correction is the right-hand factor, so it acts in the part's own axes. Arrow has
        // -90 degrees about x; the other kinds have zero angles, which leave the plain look
        // rotation.
        return engine::LookRotation(direction) * engine::EulerToQuat(GetParam().aimCorrectionEuler);
    }

    // The layout the attack relies on, checked in the model as loaded and aimed four ways.
    void ExpectLayout(SceneObject& model) {
        const TowerLayout& layout = GetParam();
        SceneObject* turning = ChildAt(model, layout.turningPart);
        const SceneObject* muzzle = ChildAt(model, layout.muzzle);
        // A failed ASSERT leaves just this helper, not the test that called it. Callers that go on
        // to use a part must check it again themselves.
        ASSERT_NE(turning, nullptr) << "no turning part";
        ASSERT_NE(muzzle, nullptr) << "no muzzle point";
        engine::Transform& turn = turning->GetTransform();
        const Vec3 axis = turn.Position();
        EXPECT_NEAR(axis.x, 0.0f, 1e-4f) << "the turning part must sit on the tower's axis";
        EXPECT_NEAR(axis.z, 0.0f, 1e-4f) << "the turning part must sit on the tower's axis";
        EXPECT_EQ(muzzle->GetComponent<engine::MeshRenderer>(), nullptr) << "the muzzle point is drawn";
        // At rest the model already looks as aimed straight ahead, so the first aim does not flip it.
        EXPECT_LT(engine::AngleBetween(turn.Rotation(), Aim(engine::kForward)), 0.5f);

        for (const Vec3 direction : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 0, 1)}) {
            turn.SetRotation(Aim(direction));
            const Vec3 mouth = muzzle->GetTransform().Position();
            const Vec3 reach(mouth.x, 0.0f, mouth.z);
            EXPECT_GT(mouth.y, 1.5f) << "shots leave from the top of the tower";
            // A muzzle on the tower's axis has no horizontal direction, and normalising a zero
            // vector would give NaN, so the facing check is skipped there. Otherwise a dot product
            // above 0.99 allows about 8 degrees between muzzle and target.
            if (glm::length(reach) > 1e-3f) {
                EXPECT_GT(glm::dot(glm::normalize(reach), direction), 0.99f)
                    << "the muzzle does not face the target at (" << direction.x << ", " << direction.z
                    << ")";
            }
            // The bounds are taken again for every direction, because a long turning part may fit
            // the pad one way and stick out another.
            const DrawnBox box = PartBounds(model);
            EXPECT_GT(box.min.y, -0.01f) << "a part sinks into the ground";
            for (const float extent : {box.min.x, box.max.x, box.min.z, box.max.z}) {
                EXPECT_LE(std::abs(extent), kPadHalf) << "a part reaches beyond the slot pad";
            }
        }
        // Callers measure the model after this, so it is left aimed forward again.
        turn.SetRotation(Aim(engine::kForward));
    }

    engine::LogCapture log;
};

TEST_P(TowerModelsTest, EveryLevelLoadsWithTheLayoutItsAttackUses) {
    const TowerLayout& layout = GetParam();
    float lastHeight = 0.0f;
    std::size_t lastParts = 0;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto model = Load(layout.kind + std::to_string(level));
        ASSERT_NE(model, nullptr);
        ExpectLayout(*model);

        // The muzzle's first child flashes once at each shot.
        SceneObject* muzzle = ChildAt(*model, layout.muzzle);
        // Checked again because a failure inside ExpectLayout does not stop this test, and the
        // next lines use the muzzle.
        ASSERT_NE(muzzle, nullptr);
        ASSERT_GT(muzzle->ChildCount(), 0u) << "no muzzle effect";
        const SceneObject* flash = &muzzle->Child(0);
        const auto* effect = flash->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(effect, nullptr) << "no muzzle effect on " << flash->Path();
        EXPECT_FALSE(effect->looping) << "a looping muzzle effect never stops";
        EXPECT_FALSE(effect->playOnAwake) << "the muzzle effect plays when the tower is built";
        EXPECT_FALSE(effect->bursts.empty()) << "a one-shot effect without a burst shows nearly nothing";

        // Otherwise pure visuals: renderers of known meshes, and a recoil on the model itself.
        std::vector<const SceneObject*> objects{model.get()};
        // The list grows while it is walked, which visits the whole tree breadth first. Indices
        // are used because `push_back` may move the storage and invalidate iterators.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            for (std::size_t c = 0; c < objects[i]->ChildCount(); ++c) {
                objects.push_back(&objects[i]->Child(c));
            }
            for (const auto& component : objects[i]->Components()) {
                // The particle system is compared by address, so a second one on the same flash
                // object would fail, as would one elsewhere. An AnimationPlayer passes just on the
                // root.
                const bool allowed =
                    component->TypeName() == "MeshRenderer" ||
                    (objects[i] == flash && component.get() == effect) ||
                    (objects[i] == model.get() && component->TypeName() == "AnimationPlayer");
                EXPECT_TRUE(allowed) << component->TypeName() << " on " << objects[i]->Path();
            }
        }
        const auto renderers = model->GetComponentsInChildren<engine::MeshRenderer>(true);
        for (const auto* renderer : renderers) {
            EXPECT_GE(renderer->MeshIndex(), 0) << renderer->Object().Path();
        }
        EXPECT_LE(renderers.size(), kPartBudget);

        // Each level stands taller and has more parts than the one below; all are clearly taller
        // than the character.
        const float height = PartBounds(*model).max.y;
        // Level 1 starts from a last height of 0, so it must exceed max(0.3, 2.5) = 2.5. If it is
        // 2.6 tall, level 2 must exceed 2.9.
        EXPECT_GT(height, std::max(lastHeight + 0.3f, kCharacterHeight * 1.25f));
        EXPECT_GT(renderers.size(), lastParts);
        lastHeight = height;
        lastParts = renderers.size();
    }
    // GoogleTest evaluates the streamed message just when the check fails, so `front()` is not
    // called on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_P(TowerModelsTest, TheSilhouetteIsAPlainGhostOfLevelOne) {
    const auto silhouette = Load(GetParam().kind + "Silhouette");
    const auto levelOne = Load(GetParam().kind + "1");
    ASSERT_NE(silhouette, nullptr);
    ASSERT_NE(levelOne, nullptr);
    // An empty slot's attack reads its parts from the silhouette.
    ExpectLayout(*silhouette);

    const auto ghost = silhouette->GetComponentsInChildren<engine::MeshRenderer>(true);
    // Equal part counts and, below, equal bounds stand in for a part by part comparison: a
    // silhouette made from an outdated level one fails here once parts were added or removed.
    ASSERT_EQ(ghost.size(), levelOne->GetComponentsInChildren<engine::MeshRenderer>(true).size());
    for (const auto* renderer : ghost) {
        EXPECT_EQ(renderer->color, ghost.front()->color)
            << renderer->Object().Path() << " has its own colour";
        EXPECT_FALSE(renderer->castShadows) << renderer->Object().Path();
    }
    const DrawnBox ghostBox = PartBounds(*silhouette);
    const DrawnBox towerBox = PartBounds(*levelOne);
    // Adds the distances between the two lower and the two upper corners, so a shift and a change
    // of size both show.
    EXPECT_LT(glm::length(ghostBox.min - towerBox.min) + glm::length(ghostBox.max - towerBox.max), 1e-3f);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// The kind becomes the suffix of the test name, so it must be unique in the table and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TowerModelsTest, ::testing::ValuesIn(kTowerLayouts),
                         [](const auto& testCase) { return testCase.param.kind; });

}  // namespace
}  // namespace stackfort::test
