#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/defence/Turret.h"
#include "game/islands/CanvasControl.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

class TowerSlotTemplateTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { GameAssetRoot::RegisterComponents(); }
};

// Every mesh renderer under `object`, whatever is active.
int Renderers(const engine::SceneObject& object) {
    return static_cast<int>(object.GetComponentsInChildren<engine::MeshRenderer>(true).size());
}

// What a tower slot needs of its template: the label with its trigger first, then the skin
// holder of the empty slot (silhouette first) and the kind's three towers, all authored inactive
// so that the set-up shows only the current level; and a pad that marks the place to build.
TEST_P(TowerSlotTemplateTest, TheTemplateHoldsTheLabelTheSkinsOfEveryLevelAndAPad) {
    const std::string kind = GetParam();
    const engine::SceneObject* slot = engine::Resources::LoadTemplate("Prefabs/TowerSlot/" + kind);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->GetComponent<Turret>(), nullptr);
    ASSERT_GE(slot->ChildCount(), 3u);

    const engine::SceneObject& label = slot->Child(0);
    EXPECT_NE(label.GetComponent<CanvasControl>(), nullptr);
    EXPECT_EQ(label.Tag(), "Interactable");
    const engine::Collider* trigger = label.GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());

    const engine::SceneObject& skins = slot->Child(1);
    ASSERT_EQ(skins.ChildCount(), 4u);
    for (std::size_t level = 0; level < 4; ++level) {
        EXPECT_FALSE(skins.Child(level).ActiveSelf()) << kind << " skin " << level << " is authored active";
        EXPECT_GT(Renderers(skins.Child(level)), 0) << kind << " skin " << level << " shows nothing";
    }
    for (std::size_t level = 1; level < 4; ++level) {
        EXPECT_EQ(skins.Child(level).Name(), kind + std::to_string(level));
    }
    const engine::SceneObject& silhouette = skins.Child(0).Child(0);
    EXPECT_EQ(silhouette.Name(), "Silhouette");
    EXPECT_FALSE(silhouette.ActiveSelf());
    EXPECT_GT(Renderers(silhouette), 0);

    // The pad stays when a tower is built: it is not a skin.
    EXPECT_TRUE(slot->Child(2).ActiveSelf());
    EXPECT_GT(Renderers(slot->Child(2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TowerSlotTemplateTest,
                         ::testing::Values("Electrics", "Magic", "CannonBall", "Arrow", "Fire", "Catapult"));

}  // namespace
}  // namespace stackfort::test
