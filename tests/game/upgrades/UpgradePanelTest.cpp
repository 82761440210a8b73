/*
 * Tests the upgrade panel in the shipped scene: the texts and tints it shows, what a purchase
 * takes and changes, and how its sheet slides. Two limits run through the tests, the money carried
 * on the character's stack and the number of opened bridges, which caps the level of each upgrade.
 * The table tests start a round, act, compare and end the round, so one case leaves no character
 * or panel to the next. A purchase is followed through the record, the save file, the texts, the
 * character and the analytics events, which all have to agree.
 */
#include "game/upgrades/UpgradePanel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/islands/IslandUpgradeOffer.h"
#include "tests/game/upgrades/UpgradeFixture.h"

namespace stackfort::test {
namespace {

using UpgradePanelTest = UpgradeFixture;

// The expected event in the form Events() returns it: the upgrade's index is part of the name and
// the level reached is the value. Raising the stack to level 1 gives the name "upgrade_made_to 2"
// with value 1.
nlohmann::json UpgradeEvent(int index, int level) {
    return {{"event", "custom"}, {"name", "upgrade_made_to " + std::to_string(index)}, {"value", level}};
}

TEST_F(UpgradePanelTest, TextsFollowTheLevelsAndTheOpenedBridges) {
    // Levels count from 0 in the record and from 1 on the panel, so record level 0 reads Lv.1.
    const Row capped1{"Lv.1", "Unlock Next Island"};
    const Row top{"Max Lv.", "Max"};
    struct Case {
        std::array<int, 3> levels;
        int bridges;
        std::vector<Row> rows;
    };
    // A price shows while the level is below what the bridges allow, and the unlock text from that
    // level on. Stack level 3 is capped with one bridge and costs 95 with two; speed level 11
    // still has a price with six bridges, level 12 does not. The tops are 5, 15 and 20.
    const std::vector<Case> cases{
        // Without an opened bridge every upgrade below its top is capped.
        {{0, 0, 0}, 0, {capped1, capped1, capped1}},
        // A fresh install's record counts the first island's entry: one sword, two speed and
        // three stack levels are allowed.
        {{0, 0, 0}, 1, {{"Lv.1", "50"}, {"Lv.1", "20"}, {"Lv.1", "35"}}},
        {{1, 2, 3},
         1,
         {{"Lv.2", "Unlock Next Island"}, {"Lv.3", "Unlock Next Island"}, {"Lv.4", "Unlock Next Island"}}},
        {{1, 2, 3}, 2, {{"Lv.2", "125"}, {"Lv.3", "80"}, {"Lv.4", "95"}}},
        {{4, 11, 17}, 6, {{"Lv.5", "350"}, {"Lv.12", "350"}, {"Lv.18", "375"}}},
        // Six bridges allow twelve speed and eighteen stack levels, short of their tops.
        {{4, 12, 18}, 6, {{"Lv.5", "350"}, {"Lv.13", "Unlock Next Island"}, {"Lv.19", "Unlock Next Island"}}},
        {{5, 15, 20}, 6, {top, top, top}},
        // The top level reads Max while capped too.
        {{5, 15, 20}, 0, {top, top, top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "levels " << c.levels[0] << " " << c.levels[1] << " "
                                          << c.levels[2] << ", bridges " << c.bridges);
        ASSERT_NO_FATAL_FAILURE(Start(c.levels, c.bridges));
        EXPECT_EQ(Rows(), c.rows);
        EndRound();
    }
}

// A level outside its range moves to the nearest bound, so -2 becomes 0 and 99 becomes 15, and
// missing entries become 0. The record itself is corrected, not just the text on the panel.
TEST_F(UpgradePanelTest, ADamagedLevelListIsReportedAndBroughtIntoRange) {
    struct Case {
        std::vector<std::int32_t> list;
        std::array<int, 3> levels;
        const char* warning;
    };
    const std::vector<Case> cases{
        {{-2, 3, 4}, {0, 3, 4}, "sword upgrade level -2 in the save record is outside 0..5; using 0"},
        {{1, 99, 2}, {1, 15, 2}, "speed upgrade level 99 in the save record is outside 0..15; using 15"},
        {{2}, {2, 0, 0}, "the save record holds 1 upgrade levels (playerUpgradeLevels) instead of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        ASSERT_NO_FATAL_FAILURE(StartWithLevelList(c.list, 6));
        EXPECT_EQ(RecordLevels(), c.levels);
        // The three warnings differ from each other, so a case cannot pass on a line that another
        // one left in the log.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning))
            << "the log names the record and the problem";
        EndRound();
    }
}

TEST_F(UpgradePanelTest, AButtonIsLitOnlyWhenItsLevelIsAffordableAndAllowed) {
    struct Case {
        std::array<int, 3> levels;
        int bridges;
        int carried;
        std::vector<bool> lit;
    };
    // At level 0 the prices are 50, 20 and 35. In the third case 95 bills are exactly the price of
    // stack level 3, so only the bridge cap can grey that button; in the last one all three
    // upgrades are at their top and no amount helps.
    const std::vector<Case> cases{
        // 35 bills buy the stack exactly, not the sword at 50.
        {{0, 0, 0}, 1, 35, {false, true, true}},
        {{0, 0, 0}, 0, 35, {false, false, false}},
        {{0, 0, 3}, 1, 95, {true, true, false}},
        {{5, 15, 20}, 6, 435, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "levels " << c.levels[0] << " " << c.levels[1] << " " << c.levels[2] << ", bridges "
                     << c.bridges << ", carrying " << c.carried);
        ASSERT_NO_FATAL_FAILURE(Start(c.levels, c.bridges));
        Carry(c.carried);
        // The stack has a capacity, 35 at level 0 and 95 at level 3, so this makes sure the whole
        // amount was taken up before the tints are judged.
        ASSERT_EQ(stack->CurrentMoney(), c.carried);
        // The panel opens after the money is carried, because the tints are taken at opening.
        panel->Activate(true);
        EXPECT_EQ(Lit(), c.lit);
        EndRound();
    }
}

TEST_F(UpgradePanelTest, TheTintIsTakenWhenThePanelOpensNotWhileMoneyComesIn) {
    ASSERT_NO_FATAL_FAILURE(Start({0, 0, 0}, 1));
    panel->Activate(true);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    // 20 bills are exactly the speed price, so the middle button would light up here if the tint
    // followed the stack.
    Carry(20);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    panel->Activate(false);
    // Reopening takes the tints anew, even with no step run since the close.
    panel->Activate(true);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false}));
}

TEST_F(UpgradePanelTest, EachButtonPaysItsPriceFromTheCarriedStackAndRaisesItsLevel) {
    struct Case {
        int index;
        std::array<int, 3> levels;
        int carried;
        int price;
        Row after;
        // The lambdas are made before the first Start but capture the fixture, not the components,
        // so they read fight, walker and stack of the round in which they are called.
        std::function<void()> effect;
    };
    // The sword case starts with stack level 1 because 52 bills do not fit the 35 of level 0.
    // After the purchase the sword is at the cap of one bridge, so its row shows the unlock text,
    // while speed and stack show their next price.
    const std::vector<Case> cases{
        {0,
         {0, 0, 1},
         52,
         50,
         {"Lv.2", "Unlock Next Island"},
         [this] {
             EXPECT_EQ(fight->Level(), 1);
             EXPECT_EQ(ShownModels(), std::vector<int>{1});
             EXPECT_FLOAT_EQ(fight->Radius(), 0.8f) << "the sword reaches further";
         }},
        {1,
         {0, 0, 0},
         23,
         20,
         {"Lv.2", "50"},
         [this] { EXPECT_FLOAT_EQ(walker->Speed(), 6.3f) << "the character walks faster"; }},
        // Exactly the price buys it.
        {2,
         {0, 0, 0},
         35,
         35,
         {"Lv.2", "55"},
         [this] {
             EXPECT_EQ(stack->MaxStack(), 55);
             // The 35 bills were all spent, so the counter shows 0 against the raised capacity.
             EXPECT_EQ(Coins(), "0/55") << "the HUD shows the new capacity at once";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "upgrade " << c.index);
        ASSERT_NO_FATAL_FAILURE(Start(c.levels, 1));
        Carry(c.carried);
        // Remembered by address, to tell afterwards whether the lowest bill is still the same
        // object.
        engine::SceneObject* bottom = &CarriedAt(0);
        // The analytics file keeps growing over the rounds, so the purchase is measured against
        // the count before it.
        const std::size_t eventsBefore = Events().size();
        // Cleared again after Carry, so that what is recorded below comes from the press alone.
        ClearPlayed();
        engine::Haptics::ClearRecord();

        Press(c.index);

        EXPECT_EQ(stack->CurrentMoney(), c.carried - c.price);
        // The stack case pays with its last bill and leaves nothing at index 0 to compare.
        if (c.carried > c.price) {
            EXPECT_EQ(&CarriedAt(0), bottom) << "the bills are taken from the top";
        }
        std::array<int, 3> raised = c.levels;
        ++raised[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(RecordLevels(), raised);
        EXPECT_EQ(SavedLevels(), raised);
        EXPECT_EQ(Rows()[static_cast<std::size_t>(c.index)], c.after);
        c.effect();
        const std::vector<nlohmann::json> events = Events();
        ASSERT_EQ(events.size(), eventsBefore + 1);
        // The value is 1 because each case buys an upgrade that stands at level 0; a case with
        // another starting level would need its own value here.
        EXPECT_EQ(events.back(), UpgradeEvent(c.index, 1));
        ASSERT_EQ(engine::Haptics::Recorded().size(), 1u);
        EXPECT_EQ(engine::Haptics::Recorded()[0].pattern, engine::HapticPattern::MediumImpact);
        EXPECT_TRUE(Played().empty()) << "a purchase makes no sound";
        EndRound();
    }
}

TEST_F(UpgradePanelTest, APurchaseThatIsNotAllowedChangesNothing) {
    struct Case {
        const char* what;
        std::array<int, 3> levels;
        int bridges;
        int carried;
        int index;
    };
    // Apart from the first case, where 19 bills face a price of 20, money is not what stops the
    // purchase: 95 and 35 are the exact prices of those stack levels, and a sword at level 5 has
    // no further price.
    const std::vector<Case> cases{
        {"one bill short", {0, 0, 0}, 1, 19, 1},
        {"capped by the bridges", {0, 0, 3}, 1, 95, 2},
        {"no bridge open", {0, 0, 0}, 0, 35, 2},
        {"at the top level", {5, 0, 20}, 6, 430, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start(c.levels, c.bridges));
        Carry(c.carried);
        const std::vector<Row> rows = Rows();
        const std::size_t eventsBefore = Events().size();
        engine::Haptics::ClearRecord();

        // Calls the panel directly instead of clicking the button, so the refusal has to come from
        // Upgrade itself.
        panel->Upgrade(c.index);

        EXPECT_EQ(stack->CurrentMoney(), c.carried);
        EXPECT_EQ(RecordLevels(), c.levels);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Events().size(), eventsBefore);
        EXPECT_TRUE(engine::Haptics::Recorded().empty());
        EndRound();
    }
}

TEST_F(UpgradePanelTest, OpeningASecondBridgeRefreshesThePanelAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start({0, 0, 0}, 1));
    // An opened bridge reaches the panel through this static pointer, so it has to be the panel of
    // this round.
    ASSERT_EQ(IslandUpgradeOffer::live, panel);
    // At these levels the price equals the capacity, so a full stack pays for the next level and
    // is empty afterwards: 35 buys room for 55, 55 for 75, and 75 for 95.
    for (int price : {35, 55, 75}) {
        ASSERT_EQ(stack->MaxStack(), price) << "each level carries 20 more";
        Carry(price);
        Press(UpgradePanel::kStack);
        ASSERT_EQ(stack->CurrentMoney(), 0);
    }
    EXPECT_EQ(stack->MaxStack(), 95);
    EXPECT_EQ(Rows()[2], (Row{"Lv.4", "Unlock Next Island"}));
    // The whole list is compared, so the start and the carrying must not write events of their
    // own.
    EXPECT_EQ(Events(),
              (std::vector<nlohmann::json>{UpgradeEvent(2, 1), UpgradeEvent(2, 2), UpgradeEvent(2, 3)}));

    // What an opened bridge does.
    OpenBridges(2);
    // OpenBridges changed the record alone; SetValues makes the panel read it again, and the
    // unlock text gives way to the price of the same level.
    IslandUpgradeOffer::live->SetValues();

    EXPECT_EQ(Rows()[2], (Row{"Lv.4", "95"}));
    Carry(95);
    Press(UpgradePanel::kStack);
    EXPECT_EQ(RecordLevels(), (std::array<int, 3>{0, 0, 4}));
    EXPECT_EQ(Rows()[2], (Row{"Lv.5", "115"}));
}

TEST_F(UpgradePanelTest, KeyKPutsEveryUpgradeAndItsEffectBackToLevelZero) {
    // All three levels start above zero, so a reset that misses one of them shows. The three
    // bridges stay open, which is why prices and not the unlock text are expected afterwards.
    ASSERT_NO_FATAL_FAILURE(Start({3, 5, 6}, 3));
    ASSERT_EQ(ShownModels(), std::vector<int>{3});

    PressKey(engine::Key::K);

    EXPECT_EQ(RecordLevels(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(SavedLevels(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Lv.1", "50"}, {"Lv.1", "20"}, {"Lv.1", "35"}}));
    EXPECT_EQ(fight->Level(), 0);
    EXPECT_EQ(ShownModels(), std::vector<int>{0}) << "the first sword is back in the hand";
    EXPECT_FLOAT_EQ(fight->Radius(), 0.6f);
    EXPECT_FLOAT_EQ(walker->Speed(), 6.0f);
    EXPECT_EQ(stack->MaxStack(), 35);
}

TEST_F(UpgradePanelTest, TheSheetSlidesUpAndBackDownAndThenHides) {
    ASSERT_NO_FATAL_FAILURE(Start({0, 0, 0}, 1));
    engine::SceneObject& sheet = *panel->Sheet();
    const auto height = [&sheet] { return sheet.GetTransform().Position().y; };
    EXPECT_FALSE(sheet.ActiveSelf());
    EXPECT_FLOAT_EQ(height(), UpgradePanel::kHiddenHeight);

    panel->Activate(true);
    EXPECT_TRUE(sheet.ActiveSelf());
    // The slide takes one second. An out-expo curve has 2^-5, about 3 %, of its way left at the
    // half, so the sheet is close to its place but not there yet.
    Steps(0.5);
    EXPECT_GT(height(), -60.0f) << "out-expo covers most of the way in the first half";
    EXPECT_LT(height(), 0.0f);
    Steps(0.5);
    EXPECT_FLOAT_EQ(height(), UpgradePanel::kShownHeight);

    panel->Activate(false);
    Steps(0.3);
    EXPECT_TRUE(sheet.ActiveSelf());
    // Opening again interrupts the close slide and goes back up from where it stands.
    const float interrupted = height();
    EXPECT_LT(interrupted, -600.0f);
    panel->Activate(true);
    // Long enough for the interrupted close slide to have ended as well; if it were still running,
    // it would pull the sheet down or hide it.
    Steps(1.0);
    EXPECT_FLOAT_EQ(height(), UpgradePanel::kShownHeight);
    EXPECT_TRUE(sheet.ActiveSelf());

    panel->Activate(false);
    // 0.98 s and 1.02 s lie on either side of the slide's end: the sheet stays active until it is
    // down and is hidden only then.
    Steps(0.98);
    EXPECT_TRUE(sheet.ActiveSelf());
    Steps(0.04);
    EXPECT_FALSE(sheet.ActiveSelf());
    EXPECT_FLOAT_EQ(height(), UpgradePanel::kHiddenHeight);
}

TEST_F(UpgradePanelTest, TheHiddenSheetIsBelowTheScreenAtAnyWindowSize) {
    ASSERT_NO_FATAL_FAILURE(Start({0, 0, 0}, 1));
    const auto* rect = panel->Sheet()->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The screen size is shared by the whole program, so it is put back at the end. The loop has
    // only EXPECT checks, which do not return early and skip that.
    const engine::Vec2 before = engine::Input::ScreenSize();
    // Three sizes of the same 9:16 shape, one landscape and one very tall window, since the canvas
    // scaler makes the sheet's size in pixels depend on the screen.
    for (const engine::Vec2 screen :
         {engine::Vec2(1080, 1920), engine::Vec2(405, 720), engine::Vec2(2160, 3840),
          engine::Vec2(1920, 1080), engine::Vec2(720, 2400)}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        engine::Input::SetScreenSize(screen);
        // The sheet is placed directly, without a slide or a step, and its rectangle is read for
        // the screen size just set.
        const engine::Rect shown = [&] {
            panel->Sheet()->GetTransform().SetPosition(engine::Vec3(0.0f, UpgradePanel::kShownHeight, 0.0f));
            return rect->ScreenRect();
        }();
        EXPECT_NEAR(shown.position.y, 0.0f, 0.5f) << "shown, the sheet rests on the bottom of the screen";
        panel->Sheet()->GetTransform().SetPosition(engine::Vec3(0.0f, UpgradePanel::kHiddenHeight, 0.0f));
        // Screen y grows upwards from the bottom edge, so a top edge below 0 means that no part of
        // the sheet is visible.
        EXPECT_LT(rect->ScreenRect().Max().y, 0.0f);
    }
    engine::Input::SetScreenSize(before);
}

}  // namespace
}  // namespace stackfort::test
