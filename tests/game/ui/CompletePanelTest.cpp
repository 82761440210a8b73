/*
 * Runs the result panel from its prefab in a world stepped by hand and checks what a player and
 * the analytics would see. Activator starts a result; the stored level, the game state and the
 * event are checked at once, and the visible parts after simulated time has passed. The fixture
 * reads the panel through small helpers that give a marker text or NaN when something is missing,
 * so a broken prefab link there fails an expectation instead of crashing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/publisher/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/presentation/OrvaneEvents.h"
#include "game/ui/CompletePanel.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/ui/PanelRig.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;

// The shipped result panel on a canvas, with the analytics front writing to the data folder.
class CompletePanelTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The folders have to be linked before the prefab is loaded from them below.
        assets.Link("Prefabs").Link("Styles").Link("Other");
        world.CreateObject("OrvaneEvents").AddComponent<OrvaneEvents>();
        panel = PlaceOnCanvas(world, "Prefabs/UI/CompletePanel").GetComponent<CompletePanel>();
        ASSERT_NE(panel, nullptr);
        StepFrames(world, kFrame);
    }
    void TearDown() override {
        world.UnloadScene();
        // The analytics instance outlives a single test and writes into the data folder, so it is
        // shut down before the base fixture's own teardown.
        engine::Analytics::Instance().Shutdown();
        SaveFixture::TearDown();
    }

    std::vector<json> Events() {
        // Flushed first so that buffered events are in the file when it is read.
        engine::Analytics::Instance().Flush();
        std::vector<json> events;
        std::istringstream in(engine::TextFile::Read(DataDir() / "analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            // Keeps two fields so that tests can compare whole lists exactly, whatever else an
            // event carries. An event without a level gets null there.
            events.push_back({{"event", event["event"]}, {"level", event["level"]}});
        }
        return events;
    }
    // Which of the panel's seven parts are shown, as a string of 0 and 1 in child order.
    std::string Shown() const {
        std::string shown;
        for (std::size_t i = 0; i < panel->Object().ChildCount(); ++i) {
            shown += panel->Object().Child(i).ActiveSelf() ? '1' : '0';
        }
        return shown;
    }
    static std::string TextOf(const SceneObject* object) {
        const auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "(no text)";
    }
    float ArrowX() const {
        const auto* rect = panel->multiplierArrow != nullptr
                               ? panel->multiplierArrow->GetComponent<engine::RectTransform>()
                               : nullptr;
        // NaN fails every ordered or equality check, so a missing arrow cannot pass unnoticed.
        return rect != nullptr ? rect->anchoredPosition.x : std::nanf("");
    }

    GameAssetRoot assets;
    engine::World world;
    CompletePanel* panel = nullptr;
};

// Tests both sides of each limit: a distance of 190 or more gives 2, from 65 up to below 190 gives
// 4, and below 65 gives 6. The sign of x does not matter.
TEST(CompletePanelMultiplier, FollowsTheArrowsDistanceFromTheGaugesCentre) {
    struct Case {
        float x;
        int multiplier;
    };
    for (const Case c : {Case{-190.0f, 2}, Case{190.0f, 2}, Case{250.0f, 2}, Case{189.9f, 4}, Case{65.0f, 4},
                         Case{-65.0f, 4}, Case{64.9f, 6}, Case{0.0f, 6}, Case{-64.9f, 6}}) {
        EXPECT_EQ(CompletePanel::MultiplierAt(c.x), c.multiplier) << c.x;
    }
}

TEST_F(CompletePanelTest, AVictorySendsTheOldLevelStoresTheNextAndOpensASecondLater) {
    Settings().SetInt("level", 4);
    EXPECT_EQ(Shown(), "0000000") << "hidden until a result";
    panel->Activator(true);
    EXPECT_EQ(GameManager::Level(), 5) << "stored before the panel shows";
    EXPECT_EQ(LevelManager::gameState, GameState::Finish);
    // The event carries 4, the level just finished, although 5 is already stored.
    EXPECT_EQ(Events(), (std::vector<json>{{{"event", "level_completed"}, {"level", 4}}}));

    // Stops one frame short of the second; the two frames after it step past the limit, so the
    // delay is checked from both sides without depending on rounding.
    StepFrames(world, 1.0 - kFrame);
    EXPECT_EQ(Shown(), "0000000");
    StepFrames(world, 2 * kFrame);
    // Background, status, multiplier button, gauge and money; not the fail or the plain button.
    EXPECT_EQ(Shown(), "1110101");
    EXPECT_EQ(TextOf(panel->t_statusText), "VICTORY!");
    EXPECT_EQ(TextOf(&panel->t_levelEarn->Child(0)), "0");
    // The plain button, sixth in the string, comes in later than the other parts, at some point
    // within this stretch.
    StepFrames(world, 1.5);
    EXPECT_EQ(Shown(), "1110111");
    EXPECT_EQ(TextOf(&panel->b_getNormal->Child(0)), "0 is enough");
}

TEST_F(CompletePanelTest, TheArrowSwingsToAndFroAndTheButtonFollowsIt) {
    const float start = ArrowX();
    panel->Activator(true);
    StepFrames(world, 1.0);
    std::set<int> seen;
    float highest = start;
    // Two legs of 1.5 s: to the end and back.
    for (int frame = 0; frame < 180; ++frame) {
        StepFrames(world, kFrame);
        const float x = ArrowX();
        ASSERT_GE(x, start - 0.01f);
        ASSERT_LE(x, CompletePanel::kArrowEnd + 0.01f);
        // Label, count and arrow are compared in the same frame, so a label lagging one frame
        // behind would fail where the arrow crosses a limit.
        ASSERT_EQ(panel->multiplyText->GetText(), "Get x" + std::to_string(CompletePanel::MultiplierAt(x)))
            << "at x " << x;
        EXPECT_EQ(panel->multiplyCount, CompletePanel::MultiplierAt(x));
        seen.insert(panel->multiplyCount);
        highest = std::max(highest, x);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 6}));
    // The arrow is sampled once per frame and may turn between two samples, hence the tolerance.
    EXPECT_NEAR(highest, CompletePanel::kArrowEnd, 5.0f);
    EXPECT_NEAR(ArrowX(), start, 12.0f) << "back at its start after two legs, within a frame";
}

TEST_F(CompletePanelTest, TheMultiplierButtonFreezesTheLabelAndNoButtonReactsAfterwards) {
    panel->Activator(true);
    // Long enough for the panel to be open and the arrow under way, so standing still afterwards
    // is the effect of the press.
    StepFrames(world, 2.0);
    panel->MultiplierGetButtonHandle();
    const float x = ArrowX();
    const std::string label = panel->multiplyText->GetText();
    StepFrames(world, 0.5);
    EXPECT_EQ(ArrowX(), x);
    EXPECT_EQ(panel->multiplyText->GetText(), label);
    // Includes the fail button, which a victory does not show.
    for (SceneObject* holder : {panel->b_getNormal, panel->b_getMultiply, panel->b_fail}) {
        const auto* button = holder->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << holder->Name();
        EXPECT_FALSE(button->interactable) << holder->Name();
    }
}

TEST_F(CompletePanelTest, AFailureKeepsTheLevelAndShowsOnlyTheFailButton) {
    Settings().SetInt("level", 4);
    panel->Activator(false);
    EXPECT_EQ(GameManager::Level(), 4);
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    EXPECT_EQ(Events(), (std::vector<json>{{{"event", "level_failed"}, {"level", 4}}}));
    // Longer than the 2.5 seconds or so in which a victory shows its plain button, so a part
    // appearing late by mistake would be seen.
    StepFrames(world, 3.0);
    // Background, status, fail button and money only.
    EXPECT_EQ(Shown(), "1101001");
    EXPECT_EQ(TextOf(panel->t_statusText), "FAILED!");
}

}  // namespace
}  // namespace stackfort::test
