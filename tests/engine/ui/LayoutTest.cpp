/*
 * Checks how a RectTransform turns anchors, pivot, size and offset into a screen rectangle, and
 * how screen points convert back into its local space. Tables of cases drive the anchor and canvas
 * scale tests; scenes loaded from JSON cover nesting, rotation, the layout cache and joystick
 * arithmetic. Fields are written and results read with no world step in between, so the getters
 * must answer from the current values. Tests that need another screen size set it through Input
 * before they build the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectLayoutCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTest.h"

using engine::Rect;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {

class LayoutTest : public UiTest {};

// Checks each number on its own, without stopping the test, so a failure shows which one is off.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.size.x, expected.size.x, tolerance);
    EXPECT_NEAR(actual.size.y, expected.size.y, tolerance);
}

// The name becomes the test's suffix, so it must stay unique once punctuation is replaced; the
// Vec2 fields go into the item's RectTransform unchanged.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 sizeDelta;
    Vec2 anchoredPosition;
    Rect screen;  // on a 1080x1920 overlay canvas with scale 1
};

// Size is the anchor span times the parent's size, plus sizeDelta; the pivot sits at the anchor
// reference point plus anchoredPosition. In "top left corner" the pivot lands at (0 + 10, 1920 -
// 10) = (10, 1910), and as it is the rect's top left, the lower edge is at 1910 - 80 = 1830. In
// "stretch with insets" the size is 1080 - 40 by 1920 - 100, leaving 20 and 50 on each side.
const LayoutCase kLayouts[] = {
    {"centre default",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 100},
     {0, 0},
     {{490, 910}, {100, 100}}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
    {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, {{20, 50}, {1040, 1820}}},
    {"stretch shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {10, 5}, {{30, 55}, {1040, 1820}}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {200, 80}, {10, -10}, {{10, 1830}, {200, 80}}},
    {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {300, 120}, {-5, 5}, {{775, 5}, {300, 120}}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, {{0, 1720}, {1080, 200}}},
    {"pivot bottom left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {{540, 960}, {100, 50}}},
    {"pivot top right moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 1},
     {100, 100},
     {50, 0},
     {{490, 860}, {100, 100}}},
    // The anchor reference point is pivot-weighted between the anchors.
    {"stretch x, pivot left", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-100, 60}, {20, 0}, {{20, 930}, {980, 60}}},
};

class AnchorLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayoutTest, PlacesTheRectInItsParent) {
    const LayoutCase& c = GetParam();
    World world;
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& item = world.CreateObject("Item", &canvas.GetTransform());
    auto& rect = item.AddComponent<RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.sizeDelta = c.sizeDelta;
    rect.anchoredPosition = c.anchoredPosition;

    ExpectRect(rect.ScreenRect(), c.screen);
    EXPECT_NEAR(rect.Size().x, c.screen.size.x, 1e-3f);
    EXPECT_NEAR(rect.Size().y, c.screen.size.y, 1e-3f);
    // The local rect is measured from the pivot, so its lower left corner is minus pivot times
    // size: (0, -80) for 200x80 with pivot (0, 1).
    ExpectRect(rect.LocalRect(), Rect{-c.pivot * c.screen.size, c.screen.size});
    // The pivot's world point is a screen pixel on an overlay canvas.
    const Vec2 pivotScreen = c.screen.position + c.pivot * c.screen.size;
    const Vec2 converted = RectTransformUtility::WorldToScreenPoint(nullptr, rect.WorldPosition());
    EXPECT_NEAR(converted.x, pivotScreen.x, 1e-3f);
    EXPECT_NEAR(converted.y, pivotScreen.y, 1e-3f);
    // The corners run clockwise from the bottom left. One coordinate of each is compared, which
    // together covers all four edges.
    const auto corners = rect.WorldCorners();
    EXPECT_NEAR(corners[0].x, c.screen.Min().x, 1e-3f);  // bottom left
    EXPECT_NEAR(corners[1].y, c.screen.Max().y, 1e-3f);  // top left
    EXPECT_NEAR(corners[2].x, c.screen.Max().x, 1e-3f);  // top right
    EXPECT_NEAR(corners[3].y, c.screen.Min().y, 1e-3f);  // bottom right
}

// GoogleTest accepts only letters, digits and underscores in these names, so "stretch x, pivot
// left" becomes stretch_x__pivot_left.
INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayoutTest, ::testing::ValuesIn(kLayouts), [](const auto& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
});

TEST_F(LayoutTest, NestedRectsUseTheirParentsRectAndTransformScaleAndRotation) {
    World world;
    Load(world, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]}}], "children": [
          {"name": "Foot", "components": [{"type": "RectTransform", "fields": {
              "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [200, 100]}}]},
          {"name": "Stretch", "components": [{"type": "RectTransform", "fields": {
              "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]}
        ]},
        {"name": "Scaled", "scale": [2, 2, 1], "components": [{"type": "RectTransform"}]},
        {"name": "Turned", "rotation": {"euler": [0, 0, 90]}, "components": [{"type": "RectTransform", "fields": {
            "sizeDelta": [200, 100]}}]},
        {"name": "Moved", "position": [30, -20, 0], "components": [{"type": "RectTransform"}]}
    ]}]})");
    ExpectRect(RectAt(world, "Canvas/Panel").ScreenRect(), {{50, 50}, {980, 1820}});
    // The middle of the panel's lower edge is at x = 50 + 980 / 2 = 540; a width of 200 around it
    // starts at 440.
    ExpectRect(RectAt(world, "Canvas/Panel/Foot").ScreenRect(), {{440, 50}, {200, 100}});
    ExpectRect(RectAt(world, "Canvas/Panel/Stretch").ScreenRect(), {{50, 50}, {980, 1820}});
    // Scale and rotation act around the pivot.
    ExpectRect(RectAt(world, "Canvas/Scaled").ScreenRect(), {{440, 860}, {200, 200}});
    // ScreenRect is the upright box around the turned rect: 200x100 becomes 100x200 about the
    // centre (540, 960).
    ExpectRect(RectAt(world, "Canvas/Turned").ScreenRect(), {{490, 860}, {100, 200}});
    // The Transform's local position is an extra offset (tweens move UI that way).
    ExpectRect(RectAt(world, "Canvas/Moved").ScreenRect(), {{520, 890}, {100, 100}});
}

TEST_F(LayoutTest, ALayoutCacheGivesTheSameSizesAndMatricesInAnyOrderOfAsking) {
    // Nested stretches on a scaled, turned world canvas: every level depends on the one above.
    World world;
    Load(world, R"({"objects": [{"name": "Label", "position": [3, 2, 1], "rotation": {"euler": [40, 10, 0]},
        "scale": [0.01, 0.01, 0.01], "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 120], "pivot": [0.2, 0.7]}}], "children": [
      {"name": "Frame", "components": [{"type": "RectTransform", "fields": {
          "anchorMin": [0.1, 0], "anchorMax": [0.9, 1], "sizeDelta": [-10, -20], "anchoredPosition": [4, -3]}}], "children": [
        {"name": "Fill", "scale": [0.5, 1, 1], "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0, 0.5], "sizeDelta": [0, 0]}}]}]}]}]})");
    // Deepest first, then the root, then the middle. One cache lives through all three, so what
    // one request leaves in it must not change a later answer.
    const char* const paths[] = {"Label/Frame/Fill", "Label", "Label/Frame"};
    engine::RectLayoutCache cache;
    for (const char* path : paths) {
        const RectTransform& rect = RectAt(world, path);
        // Bit for bit: a raycast through the cache must land where one without it lands.
        EXPECT_EQ(rect.LocalToWorld(&cache), rect.LocalToWorld()) << path;
        EXPECT_EQ(rect.Size(&cache), rect.Size()) << path;
        EXPECT_EQ(rect.LocalRect(&cache).position, rect.LocalRect().position) << path;
    }
    // Frame is 0.8 * 300 - 10 = 230 wide and 120 - 20 = 100 high; Fill takes all of the width and
    // half of the height. Its own scale of 0.5 doesn't count in Size. The width needs a tolerance
    // because 0.1 and 0.9 have no exact float value, while 0.25 and 0.75 do.
    EXPECT_NEAR(RectAt(world, "Label/Frame/Fill").Size().x, 0.8f * 300.0f - 10.0f, 1e-3f);
    EXPECT_EQ(RectAt(world, "Label/Frame/Fill").Size().y, 50.0f);
}

struct ScalerCase {
    Vec2 screen;
    float match;
    float scale;
};

// The first nine rows keep the reference's 9:16 shape, so both ratios agree and match has no
// effect. On the square screen 0.5 gives sqrt(1 * 0.5625) = 0.75, where a plain average would give
// 0.78125.
const ScalerCase kScalers[] = {
    {{540, 960}, 0.0f, 0.5f},
    {{540, 960}, 0.5f, 0.5f},
    {{540, 960}, 1.0f, 0.5f},
    {{1080, 1920}, 0.0f, 1.0f},
    {{1080, 1920}, 0.5f, 1.0f},
    {{1080, 1920}, 1.0f, 1.0f},
    {{1620, 2880}, 0.0f, 1.5f},
    {{1620, 2880}, 0.5f, 1.5f},
    {{1620, 2880}, 1.0f, 1.5f},
    // A square screen: width ratio 1, height ratio 0.5625, blended in log space.
    {{1080, 1080}, 0.0f, 1.0f},
    {{1080, 1080}, 0.5f, 0.75f},
    {{1080, 1080}, 1.0f, 0.5625f},
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaleTest, ScalesLayoutAndConversions) {
    const ScalerCase& c = GetParam();
    engine::Input::SetScreenSize(c.screen);
    World world;
    engine::SceneObject& root = world.CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = c.match;
    engine::SceneObject& item = world.CreateObject("Corner", &root.GetTransform());
    auto& rect = item.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {200, 100};
    rect.anchoredPosition = {10, -10};

    const float s = c.scale;
    EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-4f);
    EXPECT_NEAR(canvas.Rect()->Size().x, c.screen.x / s, 1e-2f);
    EXPECT_NEAR(canvas.Rect()->Size().y, c.screen.y / s, 1e-2f);
    // The lower edge is 10 + 100 = 110 units below the top of the screen. At 540x960 and scale 0.5
    // that is (5, 905) with a size of 100x50 pixels.
    ExpectRect(rect.ScreenRect(), {{10 * s, c.screen.y - 110 * s}, {200 * s, 100 * s}}, 1e-2f);

    const Vec2 pivot = RectTransformUtility::WorldToScreenPoint(nullptr, rect.WorldPosition());
    EXPECT_NEAR(pivot.x, 10 * s, 1e-2f);
    EXPECT_NEAR(pivot.y, c.screen.y - 10 * s, 1e-2f);
    Vec2 local;
    // The offset goes in as pixels, hence the factor s, and must come back as canvas units from
    // the pivot.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, pivot + Vec2(30, -20) * s,
                                                                         nullptr, local));
    EXPECT_NEAR(local.x, 30.0f, 1e-2f);
    EXPECT_NEAR(local.y, -20.0f, 1e-2f);
    // From its top left pivot the rect covers x 0 to 200 and y -100 to 0, so (190, -90) is just
    // inside and (210, -50) is past the right edge.
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(rect, pivot + Vec2(190, -90) * s, nullptr));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(rect, pivot + Vec2(210, -50) * s, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest, ::testing::ValuesIn(kScalers));

TEST_F(LayoutTest, ScalerFallsBackToOneForUnusableSizes) {
    engine::CanvasScaler scaler;
    // A zero screen side gives a ratio of 0 and a zero reference side a division by 0; both must
    // yield 1 instead.
    EXPECT_EQ(scaler.ScaleFactorFor({0, 0}), 1.0f);
    scaler.referenceResolution = {0, 1920};
    EXPECT_EQ(scaler.ScaleFactorFor({1080, 1920}), 1.0f);
    // The reference is still {0, 1920}, so the 2 below also shows that this mode ignores it. A
    // negative factor falls back to 1.
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.0f;
    EXPECT_EQ(scaler.ScaleFactorFor({1080, 1920}), 2.0f);
    scaler.scaleFactor = -3.0f;
    EXPECT_EQ(scaler.ScaleFactorFor({1080, 1920}), 1.0f);
}

TEST_F(LayoutTest, JoystickStyleConversionsOnAScaledCanvas) {
    // The floating stick's arithmetic: the touch area's local point of a press, then the
    // background's pivot back on screen, at half scale.
    engine::Input::SetScreenSize({540, 960});
    World world;
    Load(world,
         R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
        "children": [{"name": "Area", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [0, 0]}}],
          "children": [{"name": "Background", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 300]}}]}]}]}]})");
    RectTransform& area = RectAt(world, "Canvas/Area");
    RectTransform& background = RectAt(world, "Canvas/Area/Background");
    const Vec2 press(135, 120);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, press, nullptr, local));
    // Area: 1080x960 canvas units, pivot at screen (270, 240); the press is (-135, -120) px away.
    EXPECT_NEAR(local.x, -270.0f, 1e-2f);
    EXPECT_NEAR(local.y, -240.0f, 1e-2f);
    // local is measured from the area's pivot, anchoredPosition from the background's anchor, here
    // the area's lower left corner. Subtracting the anchor's offset and adding the pivot's
    // converts one to the other: (-270, -240) - (0, 0) + (540, 480) = (270, 240) units, which is
    // pixel (135, 120) at half scale. anchorMax alone will do because both anchors are equal.
    background.anchoredPosition = local - background.anchorMax * area.Size() + area.pivot * area.Size();
    const Vec2 origin = RectTransformUtility::WorldToScreenPoint(nullptr, background.WorldPosition());
    EXPECT_NEAR(origin.x, press.x, 1e-2f);
    EXPECT_NEAR(origin.y, press.y, 1e-2f);
}

TEST_F(LayoutTest, FlatOrZeroScaleStillConvertsOrFailsCleanly) {
    World world;
    engine::SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    engine::SceneObject& cover = world.CreateObject("Cover", &root.GetTransform());
    auto& rect = cover.AddComponent<RectTransform>();
    // A transition image at (75, 75, 0) covers the screen and is still hit.
    cover.GetTransform().SetLocalScale({75, 75, 0});
    // A z scale of 0 makes the 3D matrix singular, so the hit test can't rest on its full inverse.
    // In the plane the default 100x100 rect grows to 7500x7500 pixels.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {10, 10}, nullptr));
    cover.GetTransform().SetLocalScale({0, 0, 0});
    Vec2 local(7.0f);
    // The point is the pivot itself, yet with x and y scaled to 0 no local point can be worked
    // out, so both calls must return false.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540, 960}, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {540, 960}, nullptr));
}

}  // namespace
