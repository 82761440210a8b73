/*
 * Feeds increases to the evolution control and checks what follows from its meter: the shown
 * model, the animator, and the label's name, colour, height and fill. Build sets up the level
 * data, the models and the label, then runs one frame, after which the shared instances are in
 * place. CheckForEvolution changes the meter and most of the label at once, while the fill catches
 * up over frames that Run supplies. Model switches are counted through captured log lines. With
 * one-sided data the model follows the stage; with double-sided data the label alone does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationPlayer.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/RunnerSpecs.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerEvolutionControl.h"
#include "tests/game/core/GameAssetRoot.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;
// Compared in full with each captured line, so changing the logged wording makes the switch count
// drop to zero.
constexpr const char* kSwitchLine = "Character Switched For One Sided";

// The control with its models and the label as the parts find them, the level's design data
// (one-sided or the shipped double-sided tables) and the animation controller.
class PlayerEvolutionTest : public ::testing::Test {
protected:
    void Build(bool oneSided, int models, int authoredIndex = 0) {
        // The asset folders are linked before the level manager is created, because its runner
        // specs are read two lines later.
        assets.Link("Scriptables").Link("Prefabs");
        auto& level = world.CreateObject("LevelManager").AddComponent<LevelManager>();
        // A copy is changed and put in place of the loaded specs, so the one-sided flag does not
        // reach whoever else holds the original.
        auto specs = std::make_shared<RunnerSpecs>(*level.runnerSpecs);
        specs->isOneSided = oneSided;
        level.runnerSpecs = specs;
        controller = &world.CreateObject("Model").AddComponent<PlayerAnimationController>();

        SceneObject& holder = world.CreateObject("Evolution");
        for (int i = 0; i < models; ++i) {
            SceneObject& model = world.CreateObject("Model " + std::to_string(i), &holder.GetTransform());
            model.AddComponent<engine::AnimationPlayer>();
            // Exactly the authored model starts active. With no models, or an index past the last
            // one, nothing is shown.
            model.SetActive(i == authoredIndex);
        }
        control = &holder.AddComponent<PlayerEvolutionControl>();
        // Set before the first frame, so that the control starts from the index that matches the
        // active model.
        control->characterIndex = authoredIndex;

        label = &world.CreateObject("Label");
        label->AddComponent<engine::RectTransform>();
        labelCanvas = &label->AddComponent<PlayerCanvas>();
        SceneObject& name = world.CreateObject("Name", &label->GetTransform());
        name.AddComponent<engine::RectTransform>();
        name.AddComponent<engine::Text>().SetText("authored");
        SceneObject& bar = world.CreateObject("Bar", &label->GetTransform());
        bar.AddComponent<engine::RectTransform>();
        SceneObject& fill = world.CreateObject("Fill", &bar.GetTransform());
        fill.AddComponent<engine::RectTransform>();
        fillImage = &fill.AddComponent<engine::Image>();
        // The checks below depend on this frame having run: the instances are registered and the
        // canvas has found its fill image under the bar.
        world.Step(kFrame);
        ASSERT_EQ(PlayerEvolutionControl::instance, control);
        ASSERT_EQ(PlayerCanvas::instance, labelCanvas);
        ASSERT_EQ(Canvas().img_fill, fillImage);
    }
    void Run(double seconds) {
        // Rounds to the nearest whole frame. Without the added 0.5, a quotient that lands just
        // under 30 for half a second would be cut to 29 and leave the fill short of its end.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5); ++frame) {
            world.Step(kFrame);
        }
    }
    PlayerCanvas& Canvas() const { return *labelCanvas; }
    std::string Name() const { return Canvas().NameText()->GetText(); }
    int ShownModel() const {
        // Stays -1 when no model is active. A second active model fails the test here, and the
        // later index is returned.
        int shown = -1;
        for (std::size_t i = 0; i < control->characters.size(); ++i) {
            if (control->characters[i]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two models shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    int SwitchLines() const {
        int count = 0;
        for (const engine::LogLine& line : log.Lines()) {
            count += line.text == kSwitchLine ? 1 : 0;
        }
        return count;
    }

    // Declared ahead of the world, so the log capture and the asset root are built before it and
    // destroyed after it, and remain usable while the world is torn down.
    engine::LogCapture log;
    GameAssetRoot assets;
    engine::World world;
    PlayerAnimationController* controller = nullptr;
    PlayerEvolutionControl* control = nullptr;
    SceneObject* label = nullptr;
    engine::Image* fillImage = nullptr;
    PlayerCanvas* labelCanvas = nullptr;
};

// One call and the state expected after it. The rows run on the same control, so `meter` is the
// running total and `switches` tells whether this row adds a log line.
struct EvolutionStep {
    float increase;
    float meter;
    const char* name;
    int stage;
    float height;
    bool switches;
};

// With the shipped limits 0.25, 0.5, 0.75 and 1: a limit belongs to its own stage, the meter
// stops at 0 and 1, and a drop switches back.
TEST_F(PlayerEvolutionTest, OneSidedStepsSwitchTheModelNameColourAndHeightByStage) {
    Build(true, 4);
    // The limits at work: 0.25 is still stage 0 and 0.26 is stage 1. 0.66 + 0.9 is held at 1, so
    // the next -0.6 gives 0.4 and not 0.96. That drop goes from stage 3 straight to stage 1 with a
    // single switch.
    const std::vector<EvolutionStep> steps = {
        {0.25f, 0.25f, "KID", 0, 2.2f, false},  {0.01f, 0.26f, "TEEN", 1, 2.5f, true},
        {0.1f, 0.36f, "TEEN", 1, 2.5f, false},  {0.3f, 0.66f, "ADULT", 2, 2.7f, true},
        {0.9f, 1.0f, "MONSTER", 3, 3.2f, true}, {-0.6f, 0.4f, "TEEN", 1, 2.5f, true},
        {-5.0f, 0.0f, "KID", 0, 2.2f, true},
    };
    const RunnerSpecs& specs = *LevelManager::instance->runnerSpecs;
    int switches = 0;
    for (const EvolutionStep& step : steps) {
        SCOPED_TRACE(std::to_string(step.increase) + " to " + step.name);
        control->CheckForEvolution(step.increase);
        switches += step.switches ? 1 : 0;
        EXPECT_FLOAT_EQ(control->evolutionProcess, step.meter);
        EXPECT_EQ(Name(), step.name);
        EXPECT_EQ(control->characterIndex, step.stage);
        EXPECT_EQ(ShownModel(), step.stage);
        if (step.switches) {
            EXPECT_EQ(controller->animator.Get(), control->characters[static_cast<std::size_t>(step.stage)]
                                                      ->GetComponent<engine::AnimationPlayer>())
                << "the shown model's animation player runs the character's animation";
        }
        // Height and colour are checked before more frames run: they change within the call,
        // unlike the fill.
        EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, step.height);
        EXPECT_EQ(fillImage->color, specs.oneSidedEvolveColors[static_cast<std::size_t>(step.stage)]);
        EXPECT_EQ(SwitchLines(), switches);
        // Lets the fill finish, so the next row starts with the image at rest on the current
        // meter.
        Run(PlayerEvolutionControl::kFillDuration);
        EXPECT_NEAR(fillImage->FillAmount(), step.meter, 1e-5f);
    }
}

TEST_F(PlayerEvolutionTest, TheFillMovesFromTheOldMeterToTheNewOverHalfASecond) {
    Build(true, 4);
    control->CheckForEvolution(0.4f);
    // No frame has run since the call, so the image still shows the old meter of 0.
    EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.0f);
    Run(0.25);
    const float halfway = fillImage->FillAmount();
    // The bounds leave the shape of the movement open: it has to be under way after 15 of its 30
    // frames, but not finished.
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.4f);
    Run(0.25);
    EXPECT_NEAR(fillImage->FillAmount(), 0.4f, 1e-5f);
}

// The shipped design data: the list is prepared (first child, then each good model after its
// evil twin) but no model ever switches; the label still follows the meter.
TEST_F(PlayerEvolutionTest, DoubleSidedKeepsTheModelAndStillUpdatesTheLabel) {
    Build(false, 0);
    SceneObject& holder = control->Object();
    SceneObject& first = world.CreateObject("First", &holder.GetTransform());
    SceneObject& good = world.CreateObject("Good", &holder.GetTransform());
    SceneObject& evil = world.CreateObject("Evil", &holder.GetTransform());
    // Numbered in pairs so that the interleaving can be read from the names: Evil 0 before Good 0,
    // then Evil 1 before Good 1.
    for (int k = 0; k < 2; ++k) {
        world.CreateObject("Good " + std::to_string(k), &good.GetTransform()).SetActive(false);
        world.CreateObject("Evil " + std::to_string(k), &evil.GetTransform()).SetActive(false);
    }
    // Built again now that the models are there, as at set-up.
    auto& again = world.CreateObject("Evolution 2").AddComponent<PlayerEvolutionControl>();
    // Moved in this order because the first child leads the list on its own, ahead of the pairs.
    first.GetTransform().SetParent(&again.GetTransform());
    good.GetTransform().SetParent(&again.GetTransform());
    evil.GetTransform().SetParent(&again.GetTransform());
    // The model list is read after this frame, by which time the three objects hang under the new
    // control.
    world.Step(kFrame);
    std::vector<std::string> names;
    for (const SceneObject* model : again.characters) {
        names.push_back(model->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Evil 0", "Good 0", "Evil 1", "Good 1"}));

    // The earlier control now has no models at all, yet 0.6 lies between 0.5 and 0.75 and still
    // names the label ADULT.
    control->CheckForEvolution(0.6f);
    EXPECT_EQ(Name(), "ADULT");
    EXPECT_EQ(control->characterIndex, 0);
    EXPECT_EQ(SwitchLines(), 0);
}

// Double-sided, so that no model switch moves the index.
TEST_F(PlayerEvolutionTest, AModelIndexOfFourOrMoreKeepsTheLabelHeight) {
    Build(false, 0, 4);
    // 9 matches none of the stage heights, so finding it unchanged shows that the height was left
    // alone.
    label->GetTransform().SetLocalPosition(engine::Vec3(0.0f, 9.0f, 0.0f));
    control->CheckForEvolution(0.3f);
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, 9.0f);
    EXPECT_EQ(Name(), "TEEN");
    control->characterIndex = -3;
    // An increase of zero leaves the meter at 0.3 but still refreshes the label. Index -3 counts
    // as 3, whose height is 3.2, although the meter is in stage 1: the height goes by the model
    // index, the name by the meter.
    control->CheckForEvolution(0.0f);
    EXPECT_FLOAT_EQ(label->GetTransform().LocalPosition().y, 3.2f) << "the index counts without its sign";
}

}  // namespace
}  // namespace stackfort::test
