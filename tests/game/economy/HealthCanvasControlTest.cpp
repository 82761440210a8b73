/*
 * Runs a health bar in a small world and reads its fill amount and percent label back between
 * stepped frames. MakeBar assembles the object tree, Advance moves time on in fixed frames, and
 * Text and Fill read what the control currently shows. The tests set the tweened
 * HealthVisualSetter, which needs frames to take effect, against HealthSetter, which shows its
 * value within the call. The text conversion is checked on its own, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/HealthCanvasControl.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;

// An eighth of a second is exact in binary, so summed frames carry no rounding error and four of
// them make exactly half a second.
constexpr double kBarFrame = 0.125;

class HealthCanvasControlTest : public ::testing::Test {
protected:
    // The bar's layout: a canvas whose second child is the fill and whose fourth is the text,
    // authored with other values than a whole base's.
    HealthCanvasControl& MakeBar() {
        // The children are created in the order of their positions, and the control is added last
        // because it looks its parts up while it is being added.
        SceneObject& bar = world.CreateObject("HealthBar");
        SceneObject& canvas = world.CreateObject("Canvas", &bar.GetTransform());
        world.CreateObject("Back", &canvas.GetTransform());
        world.CreateObject("Fill", &canvas.GetTransform()).AddComponent<engine::Image>().SetFillAmount(0.3f);
        world.CreateObject("Shine", &canvas.GetTransform());
        world.CreateObject("Percent", &canvas.GetTransform()).AddComponent<engine::Text>().SetText("%30");
        return bar.AddComponent<HealthCanvasControl>();
    }
    void Advance(double seconds) {
        // The small margin keeps a rounding error from adding a frame. Advance(0.375) steps at t =
        // 0, 0.125 and 0.25, which is three frames; a time between two multiples is rounded up.
        for (double t = 0.0; t < seconds - 1e-9; t += kBarFrame) {
            world.Step(kBarFrame);
        }
    }
    static std::string Text(const HealthCanvasControl& bar) { return bar.PercentLabel()->GetText(); }
    static float Fill(const HealthCanvasControl& bar) { return bar.FillImage()->FillAmount(); }

    engine::LogCapture log;
    engine::World world;
};

TEST_F(HealthCanvasControlTest, BeforeItsFirstFrameTheBarShowsAWholeBase) {
    HealthCanvasControl& bar = MakeBar();
    EXPECT_EQ(Text(bar), "%30") << "authored until the first frame";
    world.Step(kBarFrame);
    EXPECT_EQ(Text(bar), "%100");
    EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
}

TEST_F(HealthCanvasControlTest, EachHitShowsTheNewPercentageFromTheNextFrameAndFillsOverHalfASecond) {
    HealthCanvasControl& bar = MakeBar();
    world.Step(kBarFrame);
    const std::vector<std::string> expected = {"%80", "%60", "%40", "%20", "%0"};
    for (int hp = 4; hp >= 0; --hp) {
        const std::string& text = expected[static_cast<std::size_t>(4 - hp)];
        const float before = Fill(bar);
        bar.HealthVisualSetter(5.0f, static_cast<float>(hp));
        EXPECT_NE(Text(bar), text) << "not before the tween advances";
        world.Step(kBarFrame);
        EXPECT_EQ(Text(bar), text);
        EXPECT_LT(Fill(bar), before) << text;
        EXPECT_GT(Fill(bar), hp / 5.0f) << text << ": still on its way";
        // Three frames after the one above complete the half second, so the fill must now equal
        // its target, for example 0.8 for 4 of 5.
        Advance(0.375);
        EXPECT_FLOAT_EQ(Fill(bar), hp / 5.0f) << text;
        Advance(1.0);
        EXPECT_EQ(Text(bar), text) << "the text tween of the hit keeps its value to the end";
    }
}

TEST_F(HealthCanvasControlTest, ANewValueReplacesOneStillOnItsWay) {
    HealthCanvasControl& bar = MakeBar();
    world.Step(kBarFrame);
    bar.HealthVisualSetter(5.0f, 0.0f);
    world.Step(kBarFrame);
    bar.HealthVisualSetter(5.0f, 5.0f);  // repaired while the breakdown still shows
    // Long enough for both calls to have run out, so a leftover of the first one would show here
    // as a lower text or fill.
    Advance(1.5);
    EXPECT_EQ(Text(bar), "%100");
    EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
}

TEST_F(HealthCanvasControlTest, SetterShowsFillAndTextAtOnce) {
    HealthCanvasControl& bar = MakeBar();
    bar.HealthSetter(5.0f, 2.0f);
    EXPECT_EQ(Text(bar), "%40");
    EXPECT_FLOAT_EQ(Fill(bar), 0.4f);
}

TEST(HealthPercentText, TruncatesTowardsZero) {
    // 0.999 tells truncation from rounding: 99.9 has to become 99, not 100.
    const std::vector<std::pair<float, const char*>> cases = {
        {1.0f, "%100"}, {0.8f, "%80"}, {0.2f, "%20"}, {0.999f, "%99"}, {1.0f / 3.0f, "%33"}, {0.0f, "%0"}};
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(HealthCanvasControl::PercentText(fraction), text) << fraction;
    }
}

TEST_F(HealthCanvasControlTest, ABarWithoutItsPartsReportsThemAndStillTakesValues) {
    SceneObject& bare = world.CreateObject("Bare Bar");
    auto& bar = bare.AddComponent<HealthCanvasControl>();
    // The error is there before any frame is stepped. The calls that follow must then cope with
    // the absent image and label.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bare Bar: no child at position [0]"));
    world.Step(kBarFrame);
    bar.HealthVisualSetter(5.0f, 1.0f);
    Advance(1.0);
    EXPECT_EQ(bar.FillImage(), nullptr);
}

}  // namespace
}  // namespace stackfort::test
