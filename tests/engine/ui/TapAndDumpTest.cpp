/*
 * Checks two ways to reach the UI from outside: asking for an element's centre by its path in
 * order to tap it, and reading a JSON dump of the world. In the first test the installer has
 * received a resolver once the scene is loaded; the point it gives is fed back as a press and a
 * release, and the click travels through the button to the probe's Poke. The second steps the
 * world once and compares fields of the dump.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/resources/SceneDump.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/engine/ui/UiTest.h"

using engine::EventSystem;
using engine::Vec2;
using engine::World;

namespace {

constexpr const char* kTapScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "PointerProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
    {"name": "Start", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 100],
        "anchoredPosition": [100, 200]}},
        {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.25}},
        {"type": "Button", "fields": {"onClick": [{"target": "Hud", "component": "PointerProbe", "method": "Poke"}]}}],
     "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "TAP TO START"}}]}]},
    {"name": "Off", "active": false, "components": [{"type": "RectTransform"}]}
  ]}]})";

class TapAndDumpTest : public UiTest {
protected:
    // The installer is static and the test's lambda captures locals by reference, so it must be
    // cleared before another world could call it.
    void TearDown() override {
        EventSystem::SetTapResolverInstaller(nullptr);
        UiTest::TearDown();
    }
};

TEST_F(TapAndDumpTest, TheResolverFindsActiveElementsCentresWhileItsWorldLives) {
    EventSystem::TapResolver installed;
    int installs = 0;
    EventSystem::SetTapResolverInstaller([&](EventSystem::TapResolver resolver) {
        installed = std::move(resolver);
        ++installs;
    });
    engine::Input::SetScreenSize({540, 960});  // canvas scale 0.5
    auto world = std::make_unique<World>();
    Load(*world, kTapScene);
    ASSERT_TRUE(installed);
    const auto centre = installed("Canvas/Start");
    ASSERT_TRUE(centre.has_value());
    // Start covers 100 to 400 by 200 to 300 canvas units, so its centre is (250, 250), or pixel
    // (125, 125) at scale 0.5.
    EXPECT_NEAR(centre->x, (100 + 150) * 0.5f, 1e-3f);
    EXPECT_NEAR(centre->y, (200 + 50) * 0.5f, 1e-3f);
    EXPECT_FALSE(installed("Canvas/Off").has_value());      // inactive
    EXPECT_FALSE(installed("Canvas/Missing").has_value());  // unknown
    EXPECT_FALSE(installed("Hud").has_value());             // not a UI element

    // A tap is a press and a release at that point.
    engine::Input::BeginFrame();
    engine::Input::PointerPress(*centre);
    engine::Input::PointerRelease(*centre);
    // Both events wait in Input until this step routes them; the click then runs the button's
    // authored handler, which calls Poke once.
    world->Step(1.0 / 60.0);
    EXPECT_EQ(Need(At(*world, "Hud").GetComponent<PointerProbe>()).pokes, 1);

    world.reset();
    EXPECT_FALSE(installed);  // removed with its world
    // One call handed over the resolver, the other an empty function when the world went away.
    EXPECT_EQ(installs, 2);
}

TEST_F(TapAndDumpTest, TheDumpShowsScreenRectsTextsFillsAndInteractability) {
    World world;
    Load(world, kTapScene);
    world.Step(1.0 / 60.0);
    const auto dump = engine::SceneDump::ToJson(world);
    // Looks a component up by object path and type and returns a copy of its fields. A miss
    // records a failure and returns null JSON, so the test goes on to its other checks.
    const auto find = [&dump](const std::string& path, const std::string& type) {
        for (const auto& object : dump["objects"]) {
            if (object["path"] == path) {
                for (const auto& component : object["components"]) {
                    if (component["type"] == type) {
                        return component["fields"];
                    }
                }
            }
        }
        ADD_FAILURE() << "no " << type << " at " << path;
        return nlohmann::ordered_json();
    };
    // Compared without regard to key order.
    const auto json = [](const nlohmann::ordered_json& value) { return engine::Json::parse(value.dump()); };
    EXPECT_EQ(json(find("Canvas/Start", "RectTransform")["screenRect"]),
              engine::Json::parse(R"({"x": 100, "y": 200, "w": 300, "h": 100})"));
    // The scene gives the label no RectTransform of its own, so the default applies: 100x100,
    // centred on Start's centre at (250, 250).
    EXPECT_EQ(json(find("Canvas/Start/Label", "RectTransform")["screenRect"]),
              engine::Json::parse(R"({"x": 200, "y": 200, "w": 100, "h": 100})"));
    EXPECT_EQ(json(find("Canvas", "RectTransform")["screenRect"]),
              engine::Json::parse(R"({"x": 0, "y": 0, "w": 1080, "h": 1920})"));
    EXPECT_EQ(find("Canvas/Start/Label", "Text")["text"], "TAP TO START");
    EXPECT_EQ(find("Canvas/Start", "Image")["fillAmount"], 0.25);
    EXPECT_EQ(find("Canvas/Start", "Button")["interactable"], true);
    EXPECT_EQ(find("Canvas", "Canvas")["scaleFactor"], 1);
    // Handlers read back as authored.
    EXPECT_EQ(json(find("Canvas/Start", "Button")["onClick"]),
              engine::Json::parse(R"([{"target": "Hud", "component": "PointerProbe", "method": "Poke"}])"));
}

}  // namespace
