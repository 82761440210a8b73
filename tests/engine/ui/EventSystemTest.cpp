#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiTest.h"

using engine::Vec2;
using engine::World;
using Events = std::vector<std::string>;

namespace {

// Notes in each OnUpdate how many pointer events the probes have heard so far.
class UpdateWatcher : public engine::ComponentOf<UpdateWatcher> {
public:
    static constexpr const char* kTypeName = "UpdateWatcher";
    std::vector<std::size_t> heardAtUpdate;
    void OnUpdate() override { heardAtUpdate.push_back(PointerProbe::Log().size()); }
};

// On a 1080x1920 overlay canvas: a full-screen back, a 400x400 panel in the middle with a
// label that has no handler of its own, a 200x200 front square over the panel's centre, and
// two full-screen covers that must never take a press (one not a raycast target, one hidden).
constexpr const char* kEventScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "PointerProbe"}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}},
        {"type": "Image"}, {"type": "PointerProbe"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]}},
          {"type": "Text", "fields": {"text": "Panel"}}]}]},
    {"name": "Front", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
        {"type": "Image"}, {"type": "PointerProbe"}]},
    {"name": "Ghost", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"raycastTarget": false}}, {"type": "PointerProbe"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "PointerProbe"}]}
]}]})";

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Load(world, kEventScene);
        Frame(world);
    }
    World world;
};

TEST_F(EventSystemTest, TheTopmostTargetTakesThePressAndTheClick) {
    Press(world, {540, 960});
    Release(world, {545, 955});
    EXPECT_EQ(PointerProbe::Events(), (Events{"Front:down", "Front:up", "Front:click"}));
    EXPECT_EQ(PointerProbe::Log()[0].position, Vec2(540, 960));
    EXPECT_EQ(PointerProbe::Log()[2].position, Vec2(545, 955));
}

TEST_F(EventSystemTest, APressOnAnElementWithoutHandlersBubblesToItsParent) {
    Press(world, {540, 1130});  // on the panel's label, above the front square
    Release(world, {540, 1130});
    EXPECT_EQ(PointerProbe::Events(), (Events{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(EventSystemTest, InactiveObjectsDisabledGraphicsAndNonTargetsAreSkipped) {
    At(world, "Canvas/Front").GetComponent<engine::Image>()->SetEnabled(false);
    Press(world, {540, 960});
    Release(world, {540, 960});
    EXPECT_EQ(PointerProbe::Events(), (Events{"Panel:down", "Panel:up", "Panel:click"}));

    PointerProbe::Log().clear();
    At(world, "Canvas/Hidden").SetActive(true);
    Press(world, {100, 100});
    EXPECT_EQ(PointerProbe::Events(), (Events{"Hidden:down"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsOnReleaseAtThePressedElement) {
    Press(world, {540, 960});
    Drag(world, {546, 960});  // 6 px: still a press
    Drag(world, {560, 960});  // 20 px: the drag starts
    Drag(world, {900, 300});  // far off the front square
    Release(world, {900, 300});
    EXPECT_EQ(PointerProbe::Events(),
              (Events{"Front:down", "Front:begin", "Front:drag", "Front:drag", "Front:up", "Front:end"}));
    const auto& log = PointerProbe::Log();
    EXPECT_EQ(log[1].position, Vec2(560, 960));
    EXPECT_EQ(log[1].pressPosition, Vec2(540, 960));
    EXPECT_EQ(log[2].delta, Vec2(14, 0));
    EXPECT_TRUE(log[2].dragging);
    EXPECT_EQ(log[3].position, Vec2(900, 300));
    EXPECT_EQ(log[3].delta, Vec2(340, -660));
    EXPECT_EQ(log[4].position, Vec2(900, 300));  // released off it: no click
}

TEST_F(EventSystemTest, ReleasingOverAnotherElementGivesNoClick) {
    Press(world, {540, 960});
    Release(world, {100, 100});  // over the back, in one jump
    EXPECT_EQ(PointerProbe::Events(),
              (Events{"Front:down", "Front:begin", "Front:drag", "Front:up", "Front:end"}));
}

TEST_F(EventSystemTest, SeveralEventsInOneFrameAreRoutedInOrder) {
    engine::Input::BeginFrame();
    engine::Input::PointerPress({540, 960});
    engine::Input::PointerRelease({540, 960});
    engine::Input::PointerPress({100, 100});
    world.Step(1.0 / 60.0);
    EXPECT_EQ(PointerProbe::Events(), (Events{"Front:down", "Front:up", "Front:click", "Back:down"}));
}

TEST_F(EventSystemTest, HandlersHearTheFramesEventsBeforeTheFramesUpdates) {
    auto& watcher = world.CreateObject("Watcher").AddComponent<UpdateWatcher>();
    Frame(world);
    Press(world, {540, 960});
    Release(world, {540, 960});
    EXPECT_EQ(watcher.heardAtUpdate, (std::vector<std::size_t>{0, 1, 3}));
}

TEST_F(EventSystemTest, ADestroyedPressTargetIsForgotten) {
    Press(world, {540, 960});
    world.Destroy(At(world, "Canvas/Front"));
    Frame(world);
    Drag(world, {700, 960});
    Release(world, {700, 960});
    EXPECT_EQ(PointerProbe::Events(), (Events{"Front:down"}));
}

TEST_F(EventSystemTest, AHigherSortingOrderCanvasIsOnTopWhateverItsPlace) {
    Load(world,
         R"({"objects": [{"name": "Low", "components": [{"type": "Canvas", "fields": {"sortingOrder": -1}}],
        "children": [{"name": "Cover", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "PointerProbe"}]}]},
      {"name": "High", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}],
        "children": [{"name": "Top", "components": [{"type": "Image"}, {"type": "PointerProbe"}]}]}]})");
    Press(world, {540, 960});
    Release(world, {540, 960});
    Press(world, {100, 100});  // outside "Top": the low cover is still under the first canvas
    EXPECT_EQ(PointerProbe::Events(), (Events{"Top:down", "Top:up", "Top:click", "Back:down"}));
}

TEST_F(EventSystemTest, OnlyAPressHandlerStillOwnsTheRelease) {
    // The press goes to the first down handler; the click to the first click handler on the
    // same path. Here the label takes presses only, so its press "belongs" to it and no click
    // follows.
    auto& pressOnly = At(world, "Canvas/Panel/Label").AddComponent<PressOnlyProbe>();
    Press(world, {540, 1130});
    Release(world, {540, 1130});
    EXPECT_EQ(pressOnly.presses, 1);
    EXPECT_TRUE(PointerProbe::Events().empty());
}

TEST_F(EventSystemTest, ReportsWhetherThePointerIsOverUi) {
    auto& events = engine::EventSystem::For(world);
    const auto hits = events.RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 3u);  // topmost first; the covers are skipped
    EXPECT_EQ(hits[0].object->Name(), "Front");
    EXPECT_EQ(hits[1].object->Name(), "Panel");
    EXPECT_EQ(hits[2].object->Name(), "Back");
    Press(world, {540, 960});
    EXPECT_TRUE(events.IsPointerOverUi());
}

}  // namespace
