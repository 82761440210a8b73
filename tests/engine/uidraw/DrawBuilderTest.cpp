/*
 * Checks the vertices, draw commands and atlas that UiDrawBuilder makes from a world's canvases,
 * read as plain data. Add puts a graphic on the canvas, Build runs the builder, and Drawn finds
 * the graphic's element, whose vertex range Vertices and Bounds read. These results belong to the
 * latest Build, so a changed graphic must be built again before it is measured. On the default
 * 1080 x 1920 screen a centred rect of w x h spans 540 ± w/2 and 960 ± h/2 in framebuffer pixels.
 * Tests with a PNG sprite change the process-wide resource root and set it back.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/uidraw/UiAtlas.h"
#include "engine/uidraw/UiDrawBuilder.h"
#include "tests/engine/ui/UiTest.h"
#include "tests/support/TempDirectory.h"

using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::UiDrawBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace {

// Starts inside out, so the first point added becomes both corners. With no points it stays that
// way and Size() comes out negative, which passes a "not larger than" check.
struct Box {
    Vec2 lo{FLT_MAX};
    Vec2 hi{-FLT_MAX};
    Vec2 Size() const { return hi - lo; }
};

class DrawBuilderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    template <class G>
    G& Add(const std::string& name, Vec2 size, SceneObject* parent = nullptr) {
        // Without a parent the graphic goes on the fixture's canvas; world labels pass their own
        // root instead.
        SceneObject& object =
            world.CreateObject(name, &(parent != nullptr ? *parent : *canvas).GetTransform());
        object.AddComponent<engine::RectTransform>().sizeDelta = size;
        return object.AddComponent<G>();
    }
    // Finds the element by the graphic's address, so the graphic must still be alive and part of
    // the latest Build. One that is not listed throws and fails the test, which is different from
    // one listed with an empty vertex range.
    const UiDrawBuilder::DrawnElement& Drawn(const engine::Graphic& graphic) {
        for (const auto& element : builder.Elements()) {
            if (element.graphic == &graphic) {
                return element;
            }
        }
        throw std::runtime_error("not drawn");
    }
    // Zero means the graphic was visited but gave no vertices; a graphic the builder did not list
    // throws in Drawn.
    unsigned Vertices(const engine::Graphic& graphic) {
        const auto& e = Drawn(graphic);
        return e.vertexEnd - e.vertexBegin;
    }
    // Framebuffer pixels, y down.
    Box Bounds(const engine::Graphic& graphic) {
        const auto& e = Drawn(graphic);
        Box box;
        // The range is half open: vertexEnd is the first vertex after the element.
        for (unsigned v = e.vertexBegin; v < e.vertexEnd; ++v) {
            const ImVec2 p = builder.DrawList().VtxBuffer[static_cast<int>(v)].pos;
            box.lo = glm::min(box.lo, Vec2(p.x, p.y));
            box.hi = glm::max(box.hi, Vec2(p.x, p.y));
        }
        return box;
    }
    // The default viewport equals the screen size UiTest sets, so one canvas unit is one
    // framebuffer pixel unless a test changes either.
    void Build(Vec2 viewport = {1080, 1920}) { builder.Build(world, viewport); }
    // Loads resources from `folder`, which then holds a 4 x 4 sprite "Sprites/Dot" (its first
    // pixel red); false when the file cannot be written.
    static bool UseDotSprite(const engine::TempDirectory& folder) {
        std::filesystem::create_directories(folder.Path() / "Sprites");
        // Bytes not listed are zero: the first pixel is opaque red, the other fifteen are clear
        // black.
        const unsigned char pixels[4 * 4 * 4] = {255, 0, 0, 255};
        // The last argument is the length of a row in bytes: 4 pixels of 4 channels make 16. A
        // result of 0 means the write failed, and the root is then left as it was.
        if (stbi_write_png((folder.Path() / "Sprites/Dot.png").string().c_str(), 4, 4, 4, pixels, 16) == 0) {
            return false;
        }
        // The root stays in force after the test that set it, so callers go back to DefaultRoot()
        // once they have built.
        engine::Resources::SetRoot(folder.Path());
        return true;
    }

    World world;
    SceneObject* canvas = nullptr;
    UiDrawBuilder builder;
};

// Anti-aliased edges reach half a pixel past the shape.
constexpr float kFringe = 1.0f;

void ExpectBox(const Box& box, Vec2 lo, Vec2 hi) {
    EXPECT_NEAR(box.lo.x, lo.x, kFringe);
    EXPECT_NEAR(box.lo.y, lo.y, kFringe);
    EXPECT_NEAR(box.hi.x, hi.x, kFringe);
    EXPECT_NEAR(box.hi.y, hi.y, kFringe);
}

TEST_F(DrawBuilderTest, FillsCoverTheRightPartOfTheRect) {
    // A 400x100 bar in the middle of the screen: x 340..740, framebuffer y 910..1010.
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        Vec2 lo;
        Vec2 hi;
        bool clockwise = true;
    };
    // The boxes have y down, so origin 0 of a vertical fill is at the larger y: a quarter of 100
    // pixels is 985..1010. Origin 1 of a horizontal fill starts at the right, and a quarter of 400
    // pixels is 640..740. For radial fills origin 0 is the bottom, 1 the right and 2 the top; half
    // a turn clockwise from the right sweeps the bottom half, 960..1010.
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0, 0.5f, {340, 910}, {540, 1010}},
        {engine::FillMethod::Horizontal, 1, 0.25f, {640, 910}, {740, 1010}},
        {engine::FillMethod::Vertical, 0, 0.25f, {340, 985}, {740, 1010}},
        {engine::FillMethod::Vertical, 1, 0.5f, {340, 910}, {740, 960}},
        // Clockwise from the bottom: the first quarter turn is the bottom-left quarter.
        {engine::FillMethod::Radial360, 0, 0.25f, {340, 960}, {540, 1010}},
        {engine::FillMethod::Radial360, 2, 0.25f, {540, 910}, {740, 960}},
        {engine::FillMethod::Radial360, 0, 0.25f, {540, 960}, {740, 1010}, false},
        {engine::FillMethod::Radial360, 1, 0.5f, {340, 960}, {740, 1010}},
        {engine::FillMethod::Radial360, 0, 1.0f, {340, 910}, {740, 1010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10);
        Image& bar = Add<Image>("Bar", {400, 100});
        bar.type = engine::ImageType::Filled;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.fillClockwise = c.clockwise;
        bar.SetFillAmount(c.amount);
        Build();
        ExpectBox(Bounds(bar), c.lo, c.hi);
        // The bounds are read before this, since Drawn needs the graphic itself to find its
        // element. Removing the bar keeps the next case to one bar on the canvas.
        world.Destroy(bar.Object());
        Frame(world);
    }
}

TEST_F(DrawBuilderTest, RadialFillsStayBoundedAndEmptyFillsDrawNothing) {
    Image& ring = Add<Image>("Ring", {200, 200});
    ring.sprite = "Builtin/Ring";
    ring.type = engine::ImageType::Filled;
    ring.fillMethod = engine::FillMethod::Radial360;
    unsigned previous = 0;
    // The amounts must rise, as each vertex count is compared with the one before. 0.999 stops
    // just short of a full turn, where a sweep is at its longest while still having two ends; the
    // upper limit catches a count that runs away there.
    for (const float amount : {0.1f, 0.37f, 0.74f, 0.999f}) {
        ring.SetFillAmount(amount);
        Build();
        const unsigned vertices = Vertices(ring);
        EXPECT_GT(vertices, 0u);
        EXPECT_LT(vertices, 2000u);
        EXPECT_GE(vertices, previous);
        previous = vertices;
    }
    // An empty ring stays in the element list with no vertices; if it were dropped from the list,
    // Vertices would throw.
    ring.SetFillAmount(0.0f);
    Build();
    EXPECT_EQ(Vertices(ring), 0u);
}

TEST_F(DrawBuilderTest, BuiltinShapesFillTheirRect) {
    // The empty name stands for the plain rectangle. All four shapes must reach the same box, 540
    // ± 150 by 960 ± 100, so on this 300 x 200 rect the circle is stretched to an ellipse.
    for (const char* sprite : {"Builtin/Circle", "Builtin/Ring", "Builtin/RoundedRect", ""}) {
        SCOPED_TRACE(sprite);
        Image& shape = Add<Image>(sprite, {300, 200});
        shape.sprite = sprite;
        Build();
        ExpectBox(Bounds(shape), {390, 860}, {690, 1060});
        world.Destroy(shape.Object());
        Frame(world);
    }
}

TEST_F(DrawBuilderTest, CurvesTakeStepsByTheirOwnRadius) {
    // The same corners on a long bar and on a small square: the bar's length adds no steps.
    Image& bar = Add<Image>("Bar", {1000, 40});
    bar.sprite = "Builtin/RoundedRect";
    Image& square = Add<Image>("Square", {40, 40});
    square.sprite = "Builtin/RoundedRect";
    Image& small = Add<Image>("Small", {40, 40});
    small.sprite = "Builtin/Circle";
    // Radius 500 against 20 for the small circle. With the same number of steps the large one
    // would show its corners, so it must take more than twice the vertices.
    Image& large = Add<Image>("Large", {1000, 1000});
    large.sprite = "Builtin/Circle";
    Build();
    EXPECT_EQ(Vertices(bar), Vertices(square));
    EXPECT_GT(Vertices(large), Vertices(small) * 2);
}

TEST_F(DrawBuilderTest, TextsGrowWithFontSizeAndEffectsDrawThemAgain) {
    Text& small = Add<Text>("Small", {1000, 200});
    small.text = "Hello 120$";
    small.fontSize = 20;
    Text& large = Add<Text>("Large", {1000, 200});
    large.text = small.text;
    large.fontSize = 40;
    Build();
    // The ratio compares the same string at sizes 40 and 20. It is allowed to be 0.15 off 2, as
    // glyph edges and spacing need not scale exactly.
    const float ratio = Bounds(large).Size().x / Bounds(small).Size().x;
    EXPECT_NEAR(ratio, 2.0f, 0.15f);
    EXPECT_GT(Bounds(large).Size().y, Bounds(small).Size().y * 1.7f);
    const unsigned plain = Vertices(large);
    EXPECT_GT(plain, 0u);

    // An effect draws further copies of the same letters, each with as many vertices as the plain
    // text: a shadow adds one copy (2 times), an outline adds four (5 times).
    large.effect = engine::TextEffect::Shadow;
    Build();
    EXPECT_EQ(Vertices(large), plain * 2);
    large.effect = engine::TextEffect::Outline;
    Build();
    EXPECT_EQ(Vertices(large), plain * 5);
    large.fontStyle = engine::FontStyle::Bold;
    Build();
    EXPECT_GT(Bounds(large).Size().x, Bounds(small).Size().x * 2.0f);  // bold is wider
}

// A small window scales the whole canvas down: no text may come out smaller than the minimum,
// while texts above it, and a text shrunk by its own transform (a panel scaling in), keep their
// size.
TEST_F(DrawBuilderTest, TextsNeverComeOutSmallerThanTheMinimumOnASmallCanvas) {
    auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
    // In this mode the canvas scale is scaleFactor itself, so each case can choose its scale
    // without changing the screen size.
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    // Gives the height in pixels of one probe text at a canvas scale, font size and own scale. It
    // sets the scale on each call and removes its text again, so calls do not affect one another
    // and can also be used to work out the expected values in the table.
    const auto heightAt = [&](float scaleFactor, float fontSize, float ownScale = 1.0f) {
        scaler.scaleFactor = scaleFactor;
        // Wide enough for the text to stay on one line, so the height is that of a single line.
        Text& text = Add<Text>("Probe", {4000, 400});
        text.text = "Hg 8$";
        text.fontSize = fontSize;
        text.Object().GetTransform().SetLocalScale({ownScale, ownScale, 1.0f});
        Build();
        const float height = Bounds(text).Size().y;
        world.Destroy(text.Object());
        world.Step(0.0f);
        return height;
    };
    const float atMinimum = heightAt(1.0f, UiDrawBuilder::kMinTextPixels);
    ASSERT_GT(atMinimum, 0.0f);
    // Without the minimum, pixel size is font size times canvas scale: 0.1 x 40 = 4 is raised to
    // the minimum, while 0.375 x 64 = 24 must match a size of 24 at scale 1, and 1 x 40 must match
    // 2 x 20.
    const struct {
        const char* what;
        float scaleFactor;
        float fontSize;
        float expected;
    } cases[] = {
        // 22 canvas units on a 405 x 720 window (scale 0.375) would be 8 pixels.
        {"a small window", 0.375f, 22.0f, atMinimum},
        {"a tiny window", 0.1f, 40.0f, atMinimum},
        {"large enough already", 0.375f, 64.0f, heightAt(1.0f, 24.0f)},
        {"full size", 1.0f, 40.0f, heightAt(2.0f, 20.0f)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(heightAt(c.scaleFactor, c.fontSize), c.expected, 1.5f) << c.what;
    }
    // Here the canvas scale is 1 and the text's own transform shrinks 40 to about 4 pixels. The
    // minimum goes by the canvas scale alone; if it also counted the text's own scale, a panel
    // scaling in would show full-size text from its first frame.
    EXPECT_LT(heightAt(1.0f, 40.0f, 0.1f), atMinimum * 0.5f) << "a text scaling in starts small";
}

TEST_F(DrawBuilderTest, ClearGraphicsAndClearOutlinesDrawNothing) {
    // A clear screen-wide catch area would cost a blended pass over the whole screen.
    Image& catchArea = Add<Image>("Catch", {1080, 1920});
    catchArea.color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    // An alpha of 0.01 is about 2.5 of 255, hardly visible but not zero, so the image must still
    // be drawn.
    Image& faint = Add<Image>("Faint", {100, 100});
    faint.color = engine::Color{0.0f, 0.0f, 0.0f, 0.01f};
    Text& label = Add<Text>("Label", {1000, 200});
    label.text = "Max!";
    label.fontSize = 40;
    label.effect = engine::TextEffect::Outline;
    Build();
    EXPECT_EQ(Vertices(catchArea), 0u);
    EXPECT_GT(Vertices(faint), 0u) << "only fully clear graphics are left out";
    // Letters and four outline copies, five times the plain count. With the outline clear only the
    // letters are left, so their count times 5 must give this number again.
    const unsigned outlined = Vertices(label);

    label.effectColor.a = 0.0f;
    Build();
    EXPECT_EQ(Vertices(label) * 5, outlined) << "a clear outline is left out, the letters kept";
    // The outline is made visible again, so the zero count that follows comes from the text colour
    // alone.
    label.effectColor.a = 1.0f;
    label.color.a = 0.0f;
    Build();
    EXPECT_EQ(Vertices(label), 0u) << "a clear text hides its outline too";
}

TEST_F(DrawBuilderTest, TextsAlignInTheirRectAndWrapAtItsWidth) {
    // Rect: x 340..740, framebuffer y 860..1060.
    Text& text = Add<Text>("Label", {400, 200});
    text.text = "Buy";
    text.fontSize = 40;
    const struct {
        engine::TextAnchor anchor;
        int side;  // -1 touches the left or top, 1 the right or bottom, 0 centred
        int level;
    } cases[] = {{engine::TextAnchor::UpperLeft, -1, -1},
                 {engine::TextAnchor::MiddleCenter, 0, 0},
                 {engine::TextAnchor::LowerRight, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text.alignment = c.anchor;
        Build();
        const Box box = Bounds(text);
        if (c.side < 0) {
            // Letters do not fill their line box to its edges, so the checks leave some slack,
            // more of it vertically, where the space above and below the glyphs counts.
            EXPECT_NEAR(box.lo.x, 340.0f, 6.0f);
            EXPECT_NEAR(box.lo.y, 860.0f, 12.0f);
        } else if (c.side > 0) {
            EXPECT_NEAR(box.hi.x, 740.0f, 6.0f);
            EXPECT_NEAR(box.hi.y, 1060.0f, 12.0f);
        } else {
            EXPECT_NEAR((box.lo.x + box.hi.x) * 0.5f, 540.0f, 4.0f);
            EXPECT_NEAR((box.lo.y + box.hi.y) * 0.5f, 960.0f, 8.0f);
        }
    }
    text.text = "Unlock New Island now";
    text.alignment = engine::TextAnchor::MiddleCenter;
    // Measured first in a rect wide enough for one line. The next width is 60% of that result,
    // which forces a break whatever the font's real widths are.
    text.Rect()->sizeDelta = {2000, 200};
    Build();
    const Box single = Bounds(text);
    text.Rect()->sizeDelta = {single.Size().x * 0.6f, 200};
    Build();
    const Box wrapped = Bounds(text);
    EXPECT_LE(wrapped.Size().x, single.Size().x * 0.6f + kFringe);
    // 30 pixels is less than a line of this 40 pixel font, so a second line passes while small
    // differences in glyph height do not.
    EXPECT_GT(wrapped.Size().y, single.Size().y + 30.0f);  // a second line
}

TEST_F(DrawBuilderTest, HonoursTransformScaleRotationCanvasScaleAndViewport) {
    Image& image = Add<Image>("Cover", {100, 50});
    // Scaling goes around the pivot in the centre: 100 x 50 becomes 300 x 150, so x is 540 ± 150
    // and y is 960 ± 75.
    image.Object().GetTransform().SetLocalScale({3, 3, 1});
    Build();
    ExpectBox(Bounds(image), {390, 885}, {690, 1035});
    image.Object().GetTransform().SetLocalScale({1, 1, 1});
    // A quarter turn swaps the sides: 50 wide and 100 high, so x is 515..565 and y is 910..1010.
    image.Object().GetTransform().SetLocalEulerAngles({0, 0, 90});
    Build();
    ExpectBox(Bounds(image), {515, 910}, {565, 1010});
    // The rotation is undone so that the next box shows the doubling alone: 200 x 100 pixels
    // around the centre.
    image.Object().GetTransform().SetLocalEulerAngles({0, 0, 0});
    // Half-size screen drawn into a full-size framebuffer: everything doubles.
    engine::Input::SetScreenSize({540, 960});
    Build({1080, 1920});
    ExpectBox(Bounds(image), {440, 910}, {640, 1010});
    // The image must still be listed, but it may have no vertices at all; its box then stays
    // inside out and passes the check too.
    image.Object().GetTransform().SetLocalScale({0, 0, 0});
    Build({1080, 1920});
    EXPECT_LE(Bounds(image).Size().x, kFringe * 2);
}

TEST_F(DrawBuilderTest, WorldLabelsComeFirstFarToNearAndBehindTheCameraAreLeftOut) {
    SceneObject& eye = world.CreateObject("Eye");
    eye.SetTag(engine::Camera::kMainTag);
    // The camera stays at the origin looking along +z, so z = 5 and z = 20 are in front of it and
    // z = -5 is behind.
    eye.AddComponent<engine::Camera>();
    Image& hud = Add<Image>("Hud", {100, 100});
    // Builds a world-space canvas of 200 x 100 units at scale 0.01, which is 2 x 1 in the world,
    // with an image that fills it.
    const auto label = [&](const std::string& name, Vec3 position) -> Image& {
        SceneObject& root = world.CreateObject(name);
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetLocalScale(Vec3(0.01f));
        auto& c = root.AddComponent<engine::Canvas>();
        c.renderMode = engine::RenderMode::WorldSpace;
        c.Rect()->sizeDelta = {200, 100};
        return Add<Image>("Fill", {200, 100}, &root);
    };
    // Added nearest first, while the draw order must be farthest first, so creation order cannot
    // give the expected result. Width on screen goes with 1 / distance: 20 / 5 makes the near
    // label about 4 times as wide, and the check below asks for more than 3.
    Image& near = label("Near", {0, 0, 5});
    Image& far = label("Far", {1, 0, 20});
    Image& behind = label("Behind", {0, 0, -5});
    Build();
    const auto& drawn = builder.Elements();
    // The canvas behind the camera is left out as a whole: its image is not in the list at all,
    // where a clear graphic would stay listed with no vertices.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].graphic, &far);
    EXPECT_EQ(drawn[1].graphic, &near);
    EXPECT_EQ(drawn[2].graphic, &hud);
    EXPECT_EQ(builder.CulledCanvases(), 1);
    EXPECT_TRUE(
        std::none_of(drawn.begin(), drawn.end(), [&](const auto& e) { return e.graphic == &behind; }));
    // The nearer label is larger on screen and centred where the camera projects it.
    EXPECT_GT(Bounds(near).Size().x, Bounds(far).Size().x * 3.0f);
    const Box box = Bounds(near);
    EXPECT_NEAR((box.lo.x + box.hi.x) * 0.5f, 540.0f, 1.0f);
    EXPECT_NEAR((box.lo.y + box.hi.y) * 0.5f, 960.0f, 1.0f);
}

// A pay point's label that the camera sees right where the HUD is must never cover it, whatever
// sortingOrder the label's or the HUD's canvas was authored with: every world-space canvas is
// drawn first, then camera canvases, then overlays; a press over both reaches the HUD.
TEST_F(DrawBuilderTest, TheHudIsOnTopOfWorldLabelsWhateverTheirSortingOrder) {
    struct Orders {
        int label;
        int cameraCanvas;
        int hud;
    };
    // The first row is the reverse of the expected draw order, the label highest and the HUD
    // lowest. The second is all ties, and in the third the camera canvas has a higher order than
    // the HUD, 7 to 2.
    for (const Orders orders : {Orders{100, 50, -100}, Orders{0, 0, 0}, Orders{-3, 7, 2}}) {
        SCOPED_TRACE(std::to_string(orders.label) + " " + std::to_string(orders.cameraCanvas) + " " +
                     std::to_string(orders.hud));
        // Each row gets a world of its own, so the three fills below are all that Build and
        // RaycastTop can find.
        World scene;
        SceneObject& eye = scene.CreateObject("Eye");
        eye.SetTag(engine::Camera::kMainTag);
        engine::Camera& camera = eye.AddComponent<engine::Camera>();
        SceneObject& label = scene.CreateObject("Label");
        label.GetTransform().SetPosition({0, 0, 5});
        label.GetTransform().SetLocalScale(Vec3(0.01f));
        auto& labelCanvas = label.AddComponent<engine::Canvas>();
        labelCanvas.renderMode = engine::RenderMode::WorldSpace;
        labelCanvas.sortingOrder = orders.label;
        SceneObject& aimed = scene.CreateObject("Aimed");
        auto& aimedCanvas = aimed.AddComponent<engine::Canvas>();
        aimedCanvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
        aimedCanvas.worldCamera = &camera;
        aimedCanvas.sortingOrder = orders.cameraCanvas;
        SceneObject& hud = scene.CreateObject("Hud");
        // No renderMode is set here: the HUD relies on the default, a screen overlay.
        hud.AddComponent<engine::Canvas>().sortingOrder = orders.hud;
        const auto fill = [&](SceneObject& parent, Vec2 size) -> Image& {
            SceneObject& object = scene.CreateObject(parent.Name() + "Fill", &parent.GetTransform());
            object.AddComponent<engine::RectTransform>().sizeDelta = size;
            return object.AddComponent<Image>();
        };
        // The HUD is created before the label in the hierarchy, the draw order must not care.
        Image& hudFill = fill(hud, {300, 300});
        Image& aimedFill = fill(aimed, {600, 600});
        Image& labelFill = fill(label, {400, 200});

        builder.Build(scene, {1080, 1920});
        const auto& drawn = builder.Elements();
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[0].graphic, &labelFill);
        EXPECT_EQ(drawn[1].graphic, &aimedFill);
        EXPECT_EQ(drawn[2].graphic, &hudFill);
        // Picking must agree with drawing: what is drawn last is on top and takes the press.
        const auto top = engine::EventSystem::For(scene).RaycastTop({540, 960});
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ(top->graphic, &hudFill);
    }
}

// World labels come in the dozens: their plain rectangles are two triangles, while the HUD keeps
// its anti-aliased edges.
TEST_F(DrawBuilderTest, WorldLabelsSkipTheAntiAliasedFringeTheHudKeepsIt) {
    SceneObject& eye = world.CreateObject("Eye");
    eye.SetTag(engine::Camera::kMainTag);
    eye.AddComponent<engine::Camera>();
    Image& hud = Add<Image>("Hud", {100, 100});
    SceneObject& root = world.CreateObject("Label");
    root.GetTransform().SetPosition({0, 0, 5});
    root.GetTransform().SetLocalScale(Vec3(0.01f));
    auto& c = root.AddComponent<engine::Canvas>();
    c.renderMode = engine::RenderMode::WorldSpace;
    Image& bar = Add<Image>("Bar", {200, 40}, &root);
    Build();
    // Four corners shared by two triangles. The HUD's image below has four more vertices for its
    // soft outer edge.
    EXPECT_EQ(Vertices(bar), 4u);
    EXPECT_EQ(Vertices(hud), 8u) << "inner and outer edge";
}

TEST_F(DrawBuilderTest, AWholeHudMergesIntoOneDrawCommand) {
    for (int i = 0; i < 30; ++i) {
        Image& image = Add<Image>("Image" + std::to_string(i), {50, 50});
        // Circles, plain rectangles and outlined texts take turns. ImGui starts a new command when
        // the texture changes, so a single command is possible only if they all draw with the same
        // one.
        image.sprite = i % 2 == 0 ? "Builtin/Circle" : "";
        Text& text = Add<Text>("Text" + std::to_string(i), {200, 50});
        text.text = "Text " + std::to_string(i);
        text.effect = engine::TextEffect::Outline;
    }
    Build();
    int commands = 0;
    for (const ImDrawCmd& command : builder.DrawList().CmdBuffer) {
        // An ImDrawList can end in a command without indices; only commands that draw something
        // are counted.
        commands += command.ElemCount > 0 ? 1 : 0;
    }
    EXPECT_EQ(commands, 1);
}

TEST_F(DrawBuilderTest, PngSpritesAreTexturedFromTheAtlasAndMissingOnesAreReported) {
    engine::TempDirectory folder;
    ASSERT_TRUE(UseDotSprite(folder));
    // Must exist before the first Build, which is when the missing sprite is reported.
    engine::LogCapture log;
    Image& dot = Add<Image>("Dot", {64, 64});
    dot.sprite = "Sprites/Dot";
    Image& missing = Add<Image>("Missing", {64, 64});
    missing.sprite = "Sprites/Nope";
    Build();
    // The second build asks for the missing sprite again; the count of 1 at the end shows that it
    // is reported once and not in each frame.
    Build();
    // Set back before the checks, since a failed ASSERT leaves the test at once and would pass
    // this folder on to later tests.
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());

    const auto* uv = builder.Atlas().Sprite("Sprites/Dot");
    ASSERT_NE(uv, nullptr);
    const auto& e = Drawn(dot);
    // A textured rectangle is a bare quad; a plain one on the HUD has 8 vertices because of its
    // soft edge.
    ASSERT_EQ(e.vertexEnd - e.vertexBegin, 4u);
    for (unsigned v = e.vertexBegin; v < e.vertexEnd; ++v) {
        const ImVec2 t = builder.DrawList().VtxBuffer[static_cast<int>(v)].uv;
        // Exact comparison is right here: each vertex must carry one of the sprite's own corner
        // values, not one computed from them.
        EXPECT_TRUE(t.x == uv->uvMin.x || t.x == uv->uvMax.x);
        EXPECT_TRUE(t.y == uv->uvMin.y || t.y == uv->uvMax.y);
    }
    // The sprite's pixels are in the atlas at its place.
    const int x = static_cast<int>(uv->uvMin.x * static_cast<float>(builder.Atlas().Width()));
    const int y = static_cast<int>(uv->uvMin.y * static_cast<float>(builder.Atlas().Height()));
    // The atlas holds rows of 4-byte pixels from the top left. For example, x = 3, y = 2 in an
    // atlas 512 wide starts at byte (2 * 512 + 3) * 4 = 4108.
    const unsigned char* texel = builder.Atlas().Pixels() + (y * builder.Atlas().Width() + x) * 4;
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[1], 0);
    EXPECT_GT(Vertices(missing), 0u);  // drawn as a plain rectangle
    EXPECT_EQ(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [](const auto& line) { return line.text.find("Sprites/Nope") != std::string::npos; }),
        1);
}

// A sprite that first appears in a frame rebuilds the atlas; the texts of that frame still
// draw from it (the rebuilt atlas keeps the texture the draw list uses).
TEST_F(DrawBuilderTest, TextsDrawInTheFrameANewSpriteRebuildsTheAtlas) {
    engine::TempDirectory folder;
    ASSERT_TRUE(UseDotSprite(folder));
    Text& label = Add<Text>("Label", {400, 100});
    label.text = "before";
    // This build makes an atlas without the sprite, so the next one has to rebuild it.
    Build();
    const unsigned before = Vertices(label);
    Image& dot = Add<Image>("Dot", {64, 64});
    dot.sprite = "Sprites/Dot";
    // The new word also needs letters the first one did not have, "a" and "t", in the same frame
    // as the new sprite.
    label.text = "after";
    Build();
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    EXPECT_GT(before, 0u);
    EXPECT_GT(Vertices(label), 0u);
    ASSERT_NE(builder.Atlas().Sprite("Sprites/Dot"), nullptr);
    // If the rebuild had put the sprite in a second texture, the commands would no longer agree
    // with the first one.
    for (const ImDrawCmd& command : builder.DrawList().CmdBuffer) {
        EXPECT_EQ(command.TextureId, builder.DrawList().CmdBuffer[0].TextureId)
            << "one texture for the whole UI";
    }
}

// Large untextured shapes are drawn by a program that does not sample the atlas: they go into
// a command of their own, in their place in the drawing order; everything else stays in the
// textured runs around them.
TEST_F(DrawBuilderTest, LargeUntexturedShapesGetCommandsOfTheirOwnInDrawingOrder) {
    engine::TempDirectory folder;
    ASSERT_TRUE(UseDotSprite(folder));
    struct Case {
        const char* name;
        const char* sprite;
        Vec2 size;
        bool solid;
    };
    // A command of its own takes both a large size and no texture: the 100 x 100 rectangle is too
    // small, and the large picture has to sample the atlas.
    const Case cases[] = {
        {"Shade", "", {1080, 1920}, true},
        {"Round", "Builtin/Circle", {400, 400}, true},
        {"Small", "", {100, 100}, false},
        {"Picture", "Sprites/Dot", {1000, 1000}, false},
    };
    for (const Case& c : cases) {
        Text& before = Add<Text>(std::string(c.name) + "Before", {400, 100});
        before.text = "before";
        Image& image = Add<Image>(c.name, c.size);
        image.sprite = c.sprite;
        Text& after = Add<Text>(std::string(c.name) + "After", {400, 100});
        after.text = "after";
        Build();
        // The checks read the second build, when the sprite and the letters have already been in a
        // frame. The list and the command pointers taken from it hold until the next Build.
        Build();

        const ImDrawList& list = builder.DrawList();
        // Finds the first command with an index into the graphic's vertices, or null when none of
        // them is drawn.
        const auto commandOf = [&](const engine::Graphic& graphic) -> const ImDrawCmd* {
            const auto& e = Drawn(graphic);
            for (const ImDrawCmd& command : list.CmdBuffer) {
                // Every vertex of an element lies in the command holding its first index.
                for (unsigned i = 0; i < command.ElemCount; ++i) {
                    // Indices count from the command's VtxOffset. With IdxOffset 6 and i = 2 this
                    // reads entry 8; a value of 5 there and a VtxOffset of 100 give vertex 105 of
                    // the whole buffer, the numbering that vertexBegin and vertexEnd use.
                    const unsigned v =
                        list.IdxBuffer[static_cast<int>(command.IdxOffset + i)] + command.VtxOffset;
                    if (v >= e.vertexBegin && v < e.vertexEnd) {
                        return &command;
                    }
                }
            }
            return nullptr;
        };
        const ImDrawCmd* first = commandOf(before);
        const ImDrawCmd* middle = commandOf(image);
        const ImDrawCmd* last = commandOf(after);
        ASSERT_TRUE(first != nullptr && middle != nullptr && last != nullptr) << c.name;
        EXPECT_FALSE(UiDrawBuilder::IsSolid(first->TextureId)) << c.name;
        EXPECT_FALSE(UiDrawBuilder::IsSolid(last->TextureId)) << c.name;
        EXPECT_EQ(UiDrawBuilder::IsSolid(middle->TextureId), c.solid) << c.name;
        // Texts around a solid shape are drawn before and after it, not merged past it.
        EXPECT_EQ(middle != first && middle != last, c.solid) << c.name;
        // The commands lie in one array in drawing order, so comparing their addresses compares
        // that order. They are equal when nothing split the run.
        EXPECT_LE(first, last) << c.name;
        // Switched off instead of destroyed: inactive objects are not drawn, so the next case has
        // only its own three graphics in the list.
        for (SceneObject* object : {&before.Object(), &image.Object(), &after.Object()}) {
            object->SetActive(false);
        }
    }
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
}

}  // namespace
