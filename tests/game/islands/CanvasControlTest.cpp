/*
 * Checks the label control in two settings: on the shipped template, which Label() puts into the
 * world, and on objects built by hand where an authored value or a missing part matters. The
 * fixture links the assets before a test body runs, since the template is loaded from them. Texts,
 * fill and visibility are then changed through the control and read back from the UI components it
 * hands out, while the log capture shows whether set-up complained.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/islands/CanvasControl.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;

// The shipped label template, instanced into a world.
class CanvasControlTest : public ::testing::Test {
protected:
    // Runs once the members below are built and before the test body, so the folders are linked by
    // the time Label() loads the template.
    CanvasControlTest() { assets.Link("Prefabs").Link("Styles"); }

    // Instantiates a fresh label on each call, so a test calls it once and keeps the reference,
    // which points into the world.
    CanvasControl& Label() {
        const SceneObject* prototype = engine::Resources::LoadTemplate("Prefabs/Label");
        EXPECT_NE(prototype, nullptr);
        SceneObject& label = world.Instantiate(*prototype);
        CanvasControl* control = label.GetComponent<CanvasControl>();
        EXPECT_NE(control, nullptr);
        return *control;
    }

    // Declared first, so the capture is in place before the assets and the world are built and is
    // destroyed after them.
    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
};

TEST_F(CanvasControlTest, TheLabelTemplateCarriesThePayPointTriggerAndAWorldSpaceCanvas) {
    CanvasControl& label = Label();
    const SceneObject& object = label.Object();
    EXPECT_TRUE(object.CompareTag("Interactable"));
    EXPECT_EQ(object.Layer(), 9) << "the layer that meets only the character's trigger";
    const auto* trigger = object.GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_GT(trigger->Size().x, 1.5f) << "room for the character to stand in";

    const auto* canvas = object.Child(0).GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::WorldSpace);
    EXPECT_GT(object.Child(0).GetTransform().Position().y, 2.0f) << "floats above the pay point";
    ASSERT_NE(label.MainText(), nullptr);
    ASSERT_NE(label.InfoText(), nullptr);
    ASSERT_NE(label.FillImage(), nullptr);
    // Compared by address: the bar has to be the canvas's second child, so reordering the
    // template's children fails here.
    EXPECT_EQ(label.ProgressBar(), &object.Child(0).Child(1));
    EXPECT_EQ(label.FillImage()->type, engine::ImageType::Filled);
    // The streamed operand is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(CanvasControlTest, ANewLabelShowsAnEmptyProgressImageWhateverWasAuthored) {
    SceneObject& label = world.CreateObject("Label");
    SceneObject& canvas = world.CreateObject("Canvas", &label.GetTransform());
    world.CreateObject("Price", &canvas.GetTransform()).AddComponent<engine::Text>();
    SceneObject& bar = world.CreateObject("Bar", &canvas.GetTransform());
    auto& fill = world.CreateObject("Fill", &bar.GetTransform()).AddComponent<engine::Image>();
    // A start value away from zero, so the 0 checked below can only come from the control.
    fill.SetFillAmount(0.7f);
    world.CreateObject("Info", &canvas.GetTransform()).AddComponent<engine::Text>();

    // Added last, when the children it looks up exist. No world step follows, so a reset left to a
    // later frame would fail.
    CanvasControl& control = label.AddComponent<CanvasControl>();

    EXPECT_EQ(control.FillImage(), &fill);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.0f);
}

TEST_F(CanvasControlTest, TheFillStaysWithinEmptyAndFull) {
    CanvasControl& label = Label();
    struct Case {
        float amount;
        float shown;
    };
    // One label takes the amounts in turn: 3 is cut to 1, then -1 has to bring that full image
    // down to 0.
    for (const Case& c : {Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f}}) {
        label.ChangeFillAmount(c.amount);
        EXPECT_FLOAT_EQ(label.FillImage()->FillAmount(), c.shown) << c.amount;
    }
}

TEST_F(CanvasControlTest, TheInfoLineShowsHidesAndKeepsOrSetsItsText) {
    CanvasControl& label = Label();
    const std::string buy = "Buy";
    const std::string upgrade = "Upgrade";
    const std::string empty;
    label.InfoTextStatus(true, &buy);
    struct Case {
        bool status;
        const std::string* text;
        bool shown;
        const char* reads;
    };
    const Case cases[] = {
        {false, &upgrade, false, "Buy"},                              // hiding leaves the text
        {true, nullptr, true, "Buy"},                                 // null shows the previous text
        {true, &upgrade, true, "Upgrade"}, {true, &empty, true, ""},  // an empty text clears it
        {false, nullptr, false, ""},
    };
    // The rows build on each other: the second reads "Buy" only because the first ignored
    // "Upgrade" while hiding, and the last reads empty because the row before cleared the text.
    for (const Case& c : cases) {
        label.InfoTextStatus(c.status, c.text);
        EXPECT_EQ(label.InfoText()->Object().ActiveSelf(), c.shown) << c.reads;
        EXPECT_EQ(label.InfoText()->GetText(), c.reads);
    }
    label.ChangeText("120$");
    EXPECT_EQ(label.MainText()->GetText(), "120$");
}

TEST_F(CanvasControlTest, ALabelMissingItsPartsSaysWhichAndIgnoresTheCalls) {
    SceneObject& bare = world.CreateObject("Bare Label");
    CanvasControl& control = bare.AddComponent<CanvasControl>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bare Label"));
    const std::string text = "Buy";
    // Nothing is read back from these calls; the test passes if they return without touching the
    // parts that are not there.
    control.ChangeText("1$");
    control.InfoTextStatus(true, &text);
    control.ChangeFillAmount(0.5f);
    EXPECT_EQ(control.FillImage(), nullptr);
}

}  // namespace
}  // namespace stackfort::test
