/*
 * Tests how a finger's movement becomes movement in the game: InputPanel turns each drag step into
 * a share of the screen width and publishes it on EventManager::Move, MovementEventAdder moves its
 * object sideways by it, and PlayerMovement walks forward by itself. The hub, the game state and
 * the panel's instance are static and outlive a test, so SetUp puts the state back to Normal and
 * TearDown takes the listener out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"
#include "game/core/LevelManager.h"
#include "game/islands/RemoteConfigManager.h"
#include "game/player/InputPanel.h"
#include "game/player/MovementEventAdder.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/player/JoystickRig.h"

namespace stackfort::test {
namespace {

using engine::Vec2;

constexpr float kPanelFrame = 1.0f / 60.0f;

// The drag panel sits on the screen-covering joystick, as in the game scene; pointer events go
// through Input and the UI's event system. The screen is 1080 pixels wide.
class InputPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerComponents::Register();
        world.CreateObject("EventManager").AddComponent<EventManager>();
        // The remote settings are there before the panel, which copies the sensitivity of 3 from
        // them.
        auto& remote = world.CreateObject("Remote").AddComponent<RemoteConfigManager>();
        remote.mouseSensivity = 3.0f;
        panel = &rig.joystickObject->AddComponent<InputPanel>();
        // The key is the fixture itself, by which TearDown finds the listener again; the lambda
        // writes to a member, so it must not stay in the hub after the fixture is gone.
        EventManager::Move.Add(this, [this](float x) { published.push_back(x); });
        LevelManager::gameState = GameState::Normal;
        world.Step(kPanelFrame);
    }
    void TearDown() override { EventManager::Move.Remove(this); }

    // Gives each event a frame of its own: BeginFrame, the event, then a world step in which it
    // reaches the panel.
    void Pointer(engine::PointerAction action, Vec2 at) {
        engine::Input::BeginFrame();
        switch (action) {
            case engine::PointerAction::Press:
                engine::Input::PointerPress(at);
                break;
            case engine::PointerAction::Drag:
                engine::Input::PointerDrag(at);
                break;
            case engine::PointerAction::Release:
                engine::Input::PointerRelease(at);
                break;
        }
        world.Step(kPanelFrame);
    }
    void Press(float x) { Pointer(engine::PointerAction::Press, {x, 600.0f}); }
    void Drag(float x) { Pointer(engine::PointerAction::Drag, {x, 600.0f}); }
    void Release(float x) { Pointer(engine::PointerAction::Release, {x, 600.0f}); }

    engine::LogCapture log;
    engine::World world;
    // Declared after world, which its initialiser uses; members are destroyed in reverse, so the
    // rig goes while world still exists.
    JoystickRig rig{world};
    InputPanel* panel = nullptr;
    std::vector<float> published;
};

TEST_F(InputPanelTest, ADragStepPublishesItsShareOfTheScreenWidth) {
    EXPECT_EQ(InputPanel::instance, panel);
    EXPECT_FLOAT_EQ(panel->mouseSensivity, 3.0f) << "copied from the remote settings";
    Press(480.0f);
    // Past the drag threshold: the drag starts here, so this first step measures nothing.
    Drag(500.0f);
    EXPECT_TRUE(InputPanel::pointerMoving);
    Drag(554.0f);
    Drag(500.0f);
    // Three drags give three values and the press gives none: 0 where the drag starts, then (554 -
    // 500) / 1080 = 0.05 and (500 - 554) / 1080 = -0.05. The sensitivity of 3 does not enter into
    // them.
    ASSERT_EQ(published.size(), 3u);
    EXPECT_FLOAT_EQ(published[0], 0.0f);
    EXPECT_NEAR(published[1], 0.05f, 1e-6f);
    EXPECT_NEAR(published[2], -0.05f, 1e-6f);
    EXPECT_NEAR(panel->CurrentX(), -0.05f, 1e-6f);
    // The stick under the same finger is not disturbed: it follows the drag as before.
    EXPECT_TRUE(rig.background->Object().ActiveSelf());
    // The stick measures from the press at 480, not from the last step: 20 pixels over a radius of
    // 100 give 0.2.
    EXPECT_NEAR(rig.joystick->Direction().x, 20.0f / JoystickRig::kRadius, 1e-4f);

    Release(500.0f);
    EXPECT_FALSE(InputPanel::pointerMoving);
    EXPECT_FLOAT_EQ(panel->CurrentX(), 0.0f);
    EXPECT_FALSE(rig.background->Object().ActiveSelf());
}

TEST_F(InputPanelTest, OutsidePlayStepsAreMeasuredButNotPublished) {
    for (GameState state : {GameState::BeforeStart, GameState::TutorialPlaying}) {
        published.clear();
        LevelManager::gameState = state;
        Press(100.0f);
        Drag(120.0f);
        Drag(228.0f);
        EXPECT_TRUE(published.empty());
        // The drag starts at 120, so the step is (228 - 120) / 1080 = 0.1.
        EXPECT_NEAR(panel->CurrentX(), 0.1f, 1e-6f) << "measured all the same";
        // Play resumes mid-drag: the next step counts from the last one, not from the press.
        LevelManager::gameState = GameState::Normal;
        Drag(282.0f);
        ASSERT_EQ(published.size(), 1u);
        // (282 - 228) / 1080 = 0.05, while counting from the press at 100 would give about 0.17.
        EXPECT_NEAR(published[0], 0.05f, 1e-6f);
        Release(282.0f);
    }
}

TEST_F(InputPanelTest, EachDragMeasuresFromItsOwnStartNotTheLastDrag) {
    Press(100.0f);
    Drag(120.0f);
    Drag(660.0f);
    Release(660.0f);
    // Drops the first drag's values, so that the count below covers the second drag alone.
    published.clear();
    Press(900.0f);
    Drag(920.0f);
    Drag(974.0f);
    ASSERT_EQ(published.size(), 2u);
    // Measured from 660, this step would be (920 - 660) / 1080, about 0.24.
    EXPECT_FLOAT_EQ(published[0], 0.0f) << "the start of the second drag, not a jump from 660";
    EXPECT_NEAR(published[1], 0.05f, 1e-6f);
}

// The sideways mover: however hard the drag, never past the boundary; back to the centre on
// MoveReset.
TEST_F(InputPanelTest, TheSidewaysMoverStaysWithinItsBoundaryAndReturnsOnReset) {
    engine::SceneObject& mover = world.CreateObject("Mover");
    mover.AddComponent<MovementEventAdder>();
    world.Step(kPanelFrame);
    float furthest = 0.0f;
    // Both signs are tried on the same mover, with forces far beyond the shares of the width that
    // a drag publishes, and for a full second each.
    for (float force : {50.0f, -80.0f}) {
        for (int i = 0; i < 60; ++i) {
            EventManager::Move.Raise(force);
            // Sampled right after the event and before the step, so a position that the event
            // pushes past the boundary is caught even if the step would pull it back.
            furthest = std::max(furthest, std::abs(mover.GetTransform().Position().x));
            world.Step(kPanelFrame);
        }
        EXPECT_NEAR(std::abs(mover.GetTransform().Position().x), 1.75f, 1e-3f) << "force " << force;
    }
    EXPECT_LE(furthest, 1.75f + 1e-5f);

    EventManager::MoveReset.Raise(0.5f);
    // 40 frames last about 0.67 s, longer than the 0.5 handed to the reset, and the mover must be
    // at the centre by then.
    for (int i = 0; i < 40; ++i) {
        world.Step(kPanelFrame);
    }
    EXPECT_NEAR(mover.GetTransform().LocalPosition().x, 0.0f, 1e-5f);

    // Disabled, it no longer listens.
    mover.GetComponent<MovementEventAdder>()->SetEnabled(false);
    EventManager::Move.Raise(50.0f);
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.0f, 1e-5f);
}

TEST_F(InputPanelTest, TheForwardMoverMovesOnlyDuringPlay) {
    engine::SceneObject& walker = world.CreateObject("Walker");
    walker.AddComponent<PlayerMovement>();
    EXPECT_NE(PlayerMovement::instance, nullptr);
    LevelManager::gameState = GameState::BeforeStart;
    for (int i = 0; i < 30; ++i) {
        world.Step(kPanelFrame);
    }
    EXPECT_FLOAT_EQ(walker.GetTransform().LocalPosition().z, 0.0f);
    LevelManager::gameState = GameState::Normal;
    for (int i = 0; i < 60; ++i) {
        world.Step(kPanelFrame);
    }
    // 60 frames make one second. One frame is worth about 0.083 units, so the tolerance of 0.1
    // allows for a single frame more or less.
    EXPECT_NEAR(walker.GetTransform().LocalPosition().z, 5.0f, 0.1f) << "5 units a second";
}

}  // namespace
}  // namespace stackfort::test
