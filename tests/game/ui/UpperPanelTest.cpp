/*
 * Tests the HUD panel: how it finds its parts, the coin text, the level bar and the tutorial
 * message. Most tests build the tree with the HUD rig, call the panel and step the world in
 * eighth-second frames to let tweens run. Experience lives in the shared game data as one running
 * total, whose whole part gives the level numbers and whose fraction gives the bar's fill, and
 * each gain is also written to the save file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataController.h"
#include "game/save/SaveGameCodec.h"
#include "game/ui/UpperPanel.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/core/SaveFixture.h"
#include "tests/game/ui/HudRig.h"

namespace stackfort::test {
namespace {

using engine::SceneObject;

// Frames of an eighth of a second add up to whole and half seconds exactly.
constexpr double kPanelFrame = 0.125;

class UpperPanelTest : public SaveFixture {
protected:
    UpperPanel& MakeHud() { return BuildHud(world); }
    void Advance(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kPanelFrame) {
            world.Step(kPanelFrame);
        }
    }
    // Joins both level numbers into one string, so "1 2" means current level 1 and next level 2.
    static std::string Levels(const UpperPanel& hud) {
        return hud.CurrentLevelText()->GetText() + " " + hud.NextLevelText()->GetText();
    }

    GameAssetRoot assets;
    engine::World world;
};

TEST_F(UpperPanelTest, FindsItsPartsByChildPosition) {
    UpperPanel& hud = MakeHud();
    EXPECT_EQ(UpperPanel::instance, &hud);
    ASSERT_NE(hud.coinText, nullptr);
    EXPECT_EQ(hud.coinText->Object().Name(), "CoinText");
    ASSERT_NE(hud.levelText, nullptr);
    EXPECT_EQ(hud.levelText->Object().Name(), "LevelText");
    ASSERT_NE(hud.levelbar, nullptr);
    EXPECT_EQ(hud.levelbar->Name(), "LevelBar");
    EXPECT_EQ(hud.ProgressImage()->Object().Name(), "Fill");
    EXPECT_EQ(hud.TutorialText()->Object().Name(), "Message");
}

// The object has no children at all, so the calls below reach for texts, a bar and a tutorial that
// were never found. The experience must still arrive in the game data.
TEST_F(UpperPanelTest, AMissingPartIsReportedByPositionAndTheRestStillWorks) {
    SceneObject& hud = world.CreateObject("Bare HUD");
    auto& panel = hud.AddComponent<UpperPanel>();
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Bare HUD: no child at position [4]"));
    panel.UpdateCoin(1, 2);
    panel.TutTexter(true, "Collect Money", 4.0f);
    panel.AddExperience(0.2f);
    EXPECT_FLOAT_EQ(DataController::gameData.exp, 0.2f);
}

TEST_F(UpperPanelTest, CoinTextReadsCurrentSlashCapacity) {
    UpperPanel& hud = MakeHud();
    // Setting up the panel does not write the coin text; the first UpdateCoin call does.
    EXPECT_EQ(hud.coinText->GetText(), "0/35") << "authored until the stack reports";
    hud.UpdateCoin(0, 20);
    EXPECT_EQ(hud.coinText->GetText(), "0/20");
    hud.UpdateCoin(12, 20);
    EXPECT_EQ(hud.coinText->GetText(), "12/20");
}

// A gain repeated `times` times, with the level numbers and the fill it must end on.
struct ExperienceCase {
    const char* name;
    float gain;
    int times;
    const char* levels;
    float fill;
};

class LevelBar : public UpperPanelTest, public ::testing::WithParamInterface<ExperienceCase> {};

// Level numbers start at 1, so six gains of 0.4 make 2.4: two whole levels passed, "3 4" shown and
// a fill of 0.4.
TEST_P(LevelBar, ShowsTheWholeLevelsAndTweensTheFractionIntoTheBar) {
    const ExperienceCase& c = GetParam();
    UpperPanel& hud = MakeHud();
    world.Step(kPanelFrame);  // the bar is set before the first frame
    // All gains land within one frame, so the tween towards the last total has to win over the
    // earlier ones.
    for (int i = 0; i < c.times; ++i) {
        hud.AddExperience(c.gain);
    }
    // Two frames of 0.125 s outlast the 0.2 s fill tween.
    Advance(0.25);
    EXPECT_EQ(Levels(hud), c.levels);
    EXPECT_NEAR(hud.ProgressImage()->FillAmount(), c.fill, 1e-4f);
}

// 0.05 has no exact binary form, so the twenty gains also check that their sum still counts as a
// whole level with an empty bar.
INSTANTIATE_TEST_SUITE_P(Gains, LevelBar,
                         ::testing::Values(ExperienceCase{"Nothing", 0.0f, 0, "1 2", 0.0f},
                                           ExperienceCase{"FiveTowerUpgrades", 0.2f, 5, "2 3", 0.0f},
                                           ExperienceCase{"TwentyKills", 0.05f, 20, "2 3", 0.0f},
                                           ExperienceCase{"TwoAndAHalfBridges", 0.4f, 6, "3 4", 0.4f}),
                         [](const ::testing::TestParamInfo<ExperienceCase>& p) {
                             // GoogleTest puts this into the test's name, so each case name must
                             // be unique and free of spaces and punctuation.
                             return std::string(p.param.name);
                         });

TEST_F(UpperPanelTest, EachGainIsSavedAtOnce) {
    UpperPanel& hud = MakeHud();
    hud.AddExperience(0.4f);
    // No frame runs between the gain and this read, so the save has to happen inside AddExperience
    // itself.
    const auto saved = SaveGameCodec::Decode(ReadSaveFile());
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->exp, 0.4f);
    hud.AddExperience(0.05f);
    // The file holds the running total, 0.4 + 0.05, and not the latest gain.
    EXPECT_FLOAT_EQ(SaveGameCodec::Decode(ReadSaveFile())->exp, 0.45f);
}

TEST_F(UpperPanelTest, PassingAWholeLevelTweensTheFillBackDownOverAFifthOfASecond) {
    // Set before the panel is built, so that the bar starts from this total.
    DataController::gameData.exp = 0.8f;
    UpperPanel& hud = MakeHud();
    Advance(0.5);
    ASSERT_NEAR(hud.ProgressImage()->FillAmount(), 0.8f, 1e-5f);
    // 0.8 + 0.4 is 1.2, so the fill must go from 0.8 down to 0.2 without first running up to full.
    hud.AddExperience(0.4f);
    EXPECT_EQ(Levels(hud), "2 3") << "the numbers step up at once";
    // Steps of 0.1 s are used here because 0.2 s is not a whole number of eighth-second frames.
    world.Step(0.1);
    const float halfway = hud.ProgressImage()->FillAmount();
    EXPECT_LT(halfway, 0.8f);
    EXPECT_GT(halfway, 0.2f);
    world.Step(0.1);
    EXPECT_NEAR(hud.ProgressImage()->FillAmount(), 0.2f, 1e-4f);
}

TEST_F(UpperPanelTest, ANewMessageReplacesTheShowingOneAndRestartsItsTime) {
    UpperPanel& hud = MakeHud();
    hud.TutTexter(true, "Collect Money", 4.0f);
    EXPECT_TRUE(hud.TutorialHolder()->ActiveSelf());
    EXPECT_EQ(hud.TutorialText()->GetText(), "Collect Money");
    Advance(1.0);
    hud.TutTexter(true, "Build Tower", 2.5f);
    EXPECT_EQ(hud.TutorialText()->GetText(), "Build Tower");
    // The second call came 1 s into the first message's 4 s punch, so a scale of exactly 1 shows
    // that it was put back before the new one began.
    EXPECT_EQ(hud.TutorialText()->Object().GetTransform().LocalScale(), engine::Vec3(1.0f));
    Advance(2.5);
    EXPECT_FALSE(hud.TutorialHolder()->ActiveSelf()) << "hidden 2.5 s after the second call";

    // The first message's punch was killed: at its old end (4 s) nothing hides a newer message.
    hud.TutTexter(true, "Kill Enemy", 2.5f);
    // The clock now passes 4 s (1 + 2.5 + 1 = 4.5), the first message's old end, while this
    // message still has 1.5 s to go.
    Advance(1.0);
    EXPECT_TRUE(hud.TutorialHolder()->ActiveSelf());
    EXPECT_EQ(hud.TutorialText()->GetText(), "Kill Enemy");
}

TEST_F(UpperPanelTest, HidingResetsTheScaleAndLeavesTheText) {
    UpperPanel& hud = MakeHud();
    hud.TutTexter(true, "Collect Money", 4.0f);
    Advance(0.5);
    // Half a second in, the punch may have left the scale anywhere, so hiding must put it back to
    // 1. The text argument is not used when hiding.
    hud.TutTexter(false, "ignored", 2.5f);
    EXPECT_FALSE(hud.TutorialHolder()->ActiveSelf());
    EXPECT_EQ(hud.TutorialText()->GetText(), "Collect Money");
    EXPECT_EQ(hud.TutorialText()->Object().GetTransform().LocalScale(), engine::Vec3(1.0f));
}

}  // namespace
}  // namespace stackfort::test
