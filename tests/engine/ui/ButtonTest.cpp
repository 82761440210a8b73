/*
 * Clicks buttons in a loaded canvas scene and checks which handlers run, how the graphic is tinted
 * and what a copy keeps. The fixture loads the scene, runs a frame and looks up two probes: their
 * pokes count the calls made by click handlers, while PointerProbe::Events() shows pointer events
 * that reached a probe directly. Tests send Press, Drag and Release at screen positions, or call
 * Click() to skip the pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiTest.h"

using engine::Button;
using engine::Color;
using engine::World;

namespace {

// A HUD object that handles clicks, and on a full-screen panel (which handles pointer events
// itself) a retry button calling the HUD and, relatively, the panel, and a locked button.
constexpr const char* kButtonScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "PointerProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "PointerProbe"}],
     "children": [
      {"name": "Retry", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 120]}},
          {"type": "Image", "fields": {"color": [1, 0.5, 0.5, 1]}},
          {"type": "Button", "fields": {"onClick": [
              {"target": "Hud", "component": "PointerProbe", "method": "Poke"},
              {"target": "..", "component": "PointerProbe", "method": "Poke"}]}}]},
      {"name": "Locked", "components": [{"type": "RectTransform", "fields": {
          "sizeDelta": [300, 120], "anchoredPosition": [0, -400]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"interactable": false, "onClick": [
              {"target": "Hud", "component": "PointerProbe", "method": "Poke"}]}}]}
    ]}]}
]})";

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Load(world, kButtonScene);
        Frame(world);
        hud = At(world, "Hud").GetComponent<PointerProbe>();
        panel = At(world, "Canvas/Panel").GetComponent<PointerProbe>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(panel, nullptr);
    }
    Button& ButtonAt(const std::string& path) { return Need(At(world, path).GetComponent<Button>()); }

    World world;
    // Both probes are owned by objects in world and stay valid only as long as those objects do.
    PointerProbe* hud = nullptr;
    PointerProbe* panel = nullptr;
};

TEST_F(ButtonTest, AClickRunsTheAuthoredHandlersAndTheListeners) {
    int heard = 0;
    ButtonAt("Canvas/Panel/Retry").AddListener([&heard] { ++heard; });
    Press(world, {540, 960});
    Release(world, {540, 960});
    EXPECT_EQ(hud->pokes, 1);
    EXPECT_EQ(panel->pokes, 1);  // the relative "..": the button's parent
    EXPECT_EQ(heard, 1);
    // The button took the press, so the panel's own handlers heard nothing.
    EXPECT_TRUE(PointerProbe::Events().empty());
}

// The pressed tint multiplies the image's own colour: 0.78 * 1 for red and 0.78 * 0.5 = 0.39 for
// green. The release must bring back the authored colour exactly.
TEST_F(ButtonTest, TintsItsGraphicWhilePressedAndWhenLocked) {
    const auto& image = Need(At(world, "Canvas/Panel/Retry").GetComponent<engine::Image>());
    EXPECT_EQ(image.DrawColor(), (Color{1, 0.5f, 0.5f, 1}));
    Press(world, {540, 960});
    const Color pressed = image.DrawColor();
    EXPECT_NEAR(pressed.r, 0.78f, 1e-5f);
    EXPECT_NEAR(pressed.g, 0.39f, 1e-5f);
    Release(world, {540, 960});
    EXPECT_EQ(image.DrawColor(), (Color{1, 0.5f, 0.5f, 1}));
    const auto& locked = Need(At(world, "Canvas/Panel/Locked").GetComponent<engine::Image>());
    // Locked has no authored image colour, so what it draws is the disabled tint itself.
    EXPECT_EQ(locked.DrawColor(), ButtonAt("Canvas/Panel/Locked").disabledColor);
}

// Locked sits 400 below Retry, hence y = 960 - 400 = 560. Though disabled, it still takes the
// press, so the panel behind it hears nothing, and a direct Click() is refused as well.
TEST_F(ButtonTest, ANonInteractableButtonIgnoresPressesAndClicksButKeepsThemFromItsParent) {
    Press(world, {540, 560});
    Release(world, {540, 560});
    ButtonAt("Canvas/Panel/Locked").Click();
    EXPECT_EQ(hud->pokes, 0);
    EXPECT_FALSE(ButtonAt("Canvas/Panel/Locked").IsPressed());
    EXPECT_TRUE(PointerProbe::Events().empty());

    // The same gesture now counts, which shows that the flag blocked it before and not a missed
    // position.
    ButtonAt("Canvas/Panel/Locked").interactable = true;
    Press(world, {540, 560});
    Release(world, {540, 560});
    EXPECT_EQ(hud->pokes, 1);
}

// The release is 340 above the press, well off the 120-high button, so no handler runs and the
// pressed state is cleared.
TEST_F(ButtonTest, DraggingOffBeforeTheReleaseCancelsTheClick) {
    Press(world, {540, 960});
    Drag(world, {540, 1300});
    Release(world, {540, 1300});
    EXPECT_EQ(hud->pokes, 0);
    EXPECT_FALSE(ButtonAt("Canvas/Panel/Retry").IsPressed());
}

TEST_F(ButtonTest, AHandlerWhoseTargetIsGoneIsReportedAndSkipped) {
    engine::LogCapture log;
    Button& retry = ButtonAt("Canvas/Panel/Retry");
    // The broken calls go before and after the authored two, so a failure that stopped the run at
    // the first one would leave both pokes at 0. They cover two cases: no such object, and an
    // object without the component.
    retry.onClick.insert(retry.onClick.begin(), engine::ButtonCall{"Nowhere", "PointerProbe", "Poke"});
    retry.onClick.push_back(engine::ButtonCall{"Canvas", "PointerProbe", "Poke"});
    retry.Click();
    EXPECT_TRUE(
        log.Contains("Button 'Canvas/Panel/Retry': click handler PointerProbe.Poke: no object 'Nowhere'"));
    EXPECT_TRUE(log.Contains("'Canvas' has no component PointerProbe"));
    EXPECT_EQ(hud->pokes, 1);  // the others still ran
    EXPECT_EQ(panel->pokes, 1);
}

// Authored calls are data found by path at click time, so they work from the copy; the listener
// added in code stays with the original.
TEST_F(ButtonTest, CopiesKeepTheAuthoredHandlersButNotTheListeners) {
    int heard = 0;
    Button& retry = ButtonAt("Canvas/Panel/Retry");
    retry.AddListener([&heard] { ++heard; });
    // Placed under the same panel, so the relative ".." still leads to an object with a
    // PointerProbe.
    engine::SceneObject& copy =
        world.Instantiate(At(world, "Canvas/Panel/Retry"), &At(world, "Canvas/Panel").GetTransform());
    Need(copy.GetComponent<Button>()).Click();
    EXPECT_EQ(hud->pokes, 1);
    EXPECT_EQ(heard, 0);
}

}  // namespace
