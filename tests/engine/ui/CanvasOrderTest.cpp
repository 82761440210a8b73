#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiCanvasOrder.h"
#include "tests/engine/ui/UiTest.h"

using engine::World;

namespace {

// Overlay canvases at one sorting order, so that hierarchy order alone decides: a canvas under
// a plain holder, one with a nested canvas (which joins its layer), a switched-off canvas whose
// nested canvas must stay hidden, and a canvas at the root after the holder.
constexpr const char* kCanvasScene =
    R"({"objects": [{"name": "Holder", "children": [
      {"name": "First", "components": [{"type": "Canvas"}], "children": [
        {"name": "F", "components": [{"type": "Image"}]}]},
      {"name": "Second", "components": [{"type": "Canvas"}], "children": [
        {"name": "S", "components": [{"type": "Image"}]},
        {"name": "Nested", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}], "children": [
          {"name": "N", "components": [{"type": "Image"}]}]}]},
      {"name": "Off", "components": [{"type": "Canvas", "enabled": false}], "children": [
        {"name": "Inner", "components": [{"type": "Canvas"}], "children": [
          {"name": "I", "components": [{"type": "Image"}]}]}]}]},
    {"name": "Last", "components": [{"type": "Canvas"}], "children": [
      {"name": "L", "components": [{"type": "Image"}]}]}]})";

// Each layer as its canvas's object name and its graphics' object names.
std::vector<std::string> Layers(const World& world) {
    std::vector<std::string> names;
    for (const engine::UiLayer& layer : engine::UiCanvasOrder::Collect(world)) {
        std::string line = layer.canvas->Object().Name() + ":";
        for (const engine::Graphic* graphic : layer.graphics) {
            line += " " + graphic->AsComponent().Object().Name();
        }
        names.push_back(line);
    }
    return names;
}

using Lines = std::vector<std::string>;

class CanvasOrderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Load(world, kCanvasScene);
    }
    World world;
};

TEST_F(CanvasOrderTest, RootCanvasesComeInHierarchyOrderWithNestedOnesInTheirLayer) {
    EXPECT_EQ(Layers(world), (Lines{"First: F", "Second: S N", "Last: L"}));
}

TEST_F(CanvasOrderTest, MovingAnObjectInTheHierarchyMovesItsLayer) {
    At(world, "Last").GetTransform().SetSiblingIndex(0);
    At(world, "Holder/Second").GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(Layers(world), (Lines{"Last: L", "Second: S N", "First: F"}));
    // Taken out of its canvas, the nested one opens a layer of its own, in place.
    At(world, "Holder/Second/Nested").GetTransform().SetParent(&At(world, "Holder").GetTransform(), false);
    EXPECT_EQ(Layers(world), (Lines{"Last: L", "Second: S", "First: F", "Nested: N"}));
}

TEST_F(CanvasOrderTest, SwitchingCanvasesOffAndOnShowsInTheNextCollection) {
    At(world, "Holder/Off").GetComponent<engine::Canvas>()->SetEnabled(true);
    At(world, "Holder/First").SetActive(false);
    EXPECT_EQ(Layers(world), (Lines{"Second: S N", "Off: I", "Last: L"}));
    At(world, "Holder").SetActive(false);
    EXPECT_EQ(Layers(world), (Lines{"Last: L"}));
}

TEST_F(CanvasOrderTest, CanvasesOfOtherWorldsAndLooseObjectsAreNotCollected) {
    World other;
    Load(other, R"({"objects": [{"name": "Elsewhere", "components": [{"type": "Canvas"}]}]})");
    // Built outside any world, as a loading thread builds a scene: listed once adopted.
    auto loose = std::make_unique<engine::SceneObject>("Loose");
    loose->AddComponent<engine::Canvas>();
    EXPECT_EQ(Layers(world), (Lines{"First: F", "Second: S N", "Last: L"}));
    EXPECT_EQ(Layers(other), (Lines{"Elsewhere:"}));
    world.Adopt(std::move(loose));
    EXPECT_EQ(Layers(world), (Lines{"First: F", "Second: S N", "Last: L", "Loose:"}));
    // A canvas added to an object already in the world is listed at once.
    At(world, "Holder").AddComponent<engine::Canvas>();
    EXPECT_EQ(Layers(world), (Lines{"Holder: F S N", "Last: L", "Loose:"}));
}

TEST_F(CanvasOrderTest, ADestroyedCanvasLeavesNoLayer) {
    world.Destroy(At(world, "Holder/First"));
    world.Step(1.0 / 60.0);
    // Made from a copy, as templates are: the copy is listed, the original never was in the world.
    world.Instantiate(At(world, "Last"));
    EXPECT_EQ(Layers(world), (Lines{"Second: S N", "Last: L", "Last: L"}));
}

}  // namespace
