#include "game/upgrades/UpgradeArea.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerCollideControl.h"
#include "tests/game/upgrades/UpgradeFixture.h"

namespace stackfort::test {
namespace {

using engine::Vec3;

// The shipped upgrade zone beside the shipped character and panel; the character is put into
// the zone and taken out of it, one physics step a frame.
class UpgradeAreaTest : public UpgradeFixture {
protected:
    static constexpr Vec3 kZone{10.0f, 0.0f, 0.0f};
    static constexpr Vec3 kAway{-10.0f, 0.0f, -10.0f};

    void SetUp() override {
        UpgradeFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start({0, 0, 0}, 1));
        const engine::SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/World/UpgradeZone");
        ASSERT_NE(prototype, nullptr);
        engine::SceneObject& zone = world.Instantiate(*prototype);
        zone.GetTransform().SetPosition(kZone);
        area = zone.GetComponent<UpgradeArea>();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->TimerImage(), nullptr);
        character->GetTransform().SetPosition(kAway);
        Steps(0.1);
    }

    // Puts the character in the zone and steps until its first stay there has counted.
    void Enter() {
        character->GetTransform().SetPosition(kZone);
        for (int i = 0; i < 5 && area->Timer() == 0.0f; ++i) {
            Steps(kStep);
        }
        ASSERT_GT(area->Timer(), 0.0f) << "the character's trigger never met the zone";
        stays = 1;
    }
    void Stay(int steps) {
        Steps(kStep * steps);
        stays += steps;
    }
    void Leave() {
        character->GetTransform().SetPosition(kAway);
        Steps(kStep * 2);
    }
    // The stays whose summed step time first reaches the open time.
    static int StaysToOpen() {
        float timer = 0.0f;
        int count = 0;
        while (timer < UpgradeArea::kPanelOpenTime) {
            timer += static_cast<float>(kStep);
            ++count;
        }
        return count;
    }
    float Fill() const { return area->TimerImage()->FillAmount(); }
    bool PanelShown() const { return panel->Sheet()->ActiveSelf(); }
    // Stays until the panel opens; the number of stays it took.
    int StayUntilOpen() {
        while (!PanelShown() && stays < 100) {
            Stay(1);
        }
        return stays;
    }

    UpgradeArea* area = nullptr;
    int stays = 0;
};

TEST_F(UpgradeAreaTest, StandingHalfASecondOpensThePanelOnce) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Stay(14);
    EXPECT_NEAR(area->Timer(), 15 * kStep, 1e-5);
    EXPECT_NEAR(Fill(), 15 * kStep / 0.5, 1e-4) << "the timer image fills with the stay";
    EXPECT_FALSE(PanelShown());

    EXPECT_EQ(StayUntilOpen(), StaysToOpen());
    EXPECT_TRUE(area->IsPanelOpened());

    // It keeps counting while the character stays, and the panel stays open where it slid to.
    Stay(60);
    EXPECT_GT(area->Timer(), 1.5f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(panel->Sheet()->GetTransform().Position().y, UpgradePanel::kShownHeight);
}

TEST_F(UpgradeAreaTest, LeavingEmptiesTheTimerAndEveryStayStartsAgainFromZero) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    Stay(14);
    Leave();
    EXPECT_FLOAT_EQ(area->Timer(), 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(area->IsPanelOpened());
    EXPECT_FALSE(PanelShown()) << "the close slide of a panel that never opened leaves it hidden";

    // 0.3 s more would open it if the first stay had counted on.
    ASSERT_NO_FATAL_FAILURE(Enter());
    Stay(14);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(StayUntilOpen(), StaysToOpen());

    Leave();
    EXPECT_TRUE(PanelShown()) << "the sheet slides down first";
    Steps(1.0);
    EXPECT_FALSE(PanelShown());

    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(StayUntilOpen(), StaysToOpen()) << "a new stay opens it again";
}

TEST_F(UpgradeAreaTest, OnlyTheCharacterCountsAsStanding) {
    // A body with a trigger on the character's trigger layer, first without the character's tag.
    engine::SceneObject& visitor = world.CreateObject("Visitor");
    visitor.SetLayer(character->GetComponentInChildren<PlayerCollideControl>()->Object().Layer());
    visitor.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& sphere = visitor.AddComponent<engine::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(0.8f);
    visitor.GetTransform().SetPosition(kZone);
    Steps(1.0);
    EXPECT_FLOAT_EQ(area->Timer(), 0.0f);
    EXPECT_FALSE(PanelShown());

    visitor.SetTag("Player");
    Steps(1.0);
    EXPECT_GT(area->Timer(), 0.5f) << "the same body counts once it is tagged as the character";
    EXPECT_TRUE(PanelShown());
}

}  // namespace
}  // namespace stackfort::test
