/*
 * Plays the game inside the test process through PlayDriver, types lines into the developer
 * console and compares its answers word for word. After an answer, the tests look for the effect
 * where it should show: in scene objects, saved settings, the island record or the analytics. The
 * fixture launches the game and starts a run before each test, and Command is the usual way in,
 * opening the console when needed. The last test instead runs the executable with an input script
 * and reads the files it leaves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/console/DevConsole.h"
#include "game/economy/MoneySpawner.h"
#include "game/islands/AreaController.h"
#include "game/islands/EnvironmentController.h"
#include "game/player/PlayerCanvas.h"
#include "game/player/PlayerEvolutionControl.h"
#include "tests/app/PlayDriver.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

constexpr const char* kOverlay = "Canvas/DevConsole/Overlay";
constexpr const char* kPreStart = "Canvas/PreStart";

// The developer console in the running game, opened and typed into from the keyboard.
class ConsolePlayTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can take a
    // running game for granted.
    void SetUp() override {
        ASSERT_TRUE(play.Launch());
        ASSERT_TRUE(play.StartRun());
    }

    // The object is looked up anew on each call, so no pointer is kept across a scene reload. A
    // missing overlay counts as closed, and so does one under an inactive parent.
    bool OverlayShown() {
        engine::SceneObject* overlay = play.Find(kOverlay);
        return overlay != nullptr && overlay->ActiveInHierarchy();
    }
    // Opens the console when closed, types the line and presses Enter; the console's answer.
    std::string Command(const std::string& line) {
        // The console may still be open from the previous command, so the key is pressed only when
        // it is closed; this lets a test issue several commands in a row, also after one that
        // closed the console.
        if (!OverlayShown()) {
            play.PressKey(engine::Key::Backquote);
            // Frames have to run before a key press takes effect; typing earlier would find the
            // console still closed.
            play.RunFor(2 * PlayDriver::kFrameTime);
            EXPECT_TRUE(OverlayShown()) << "the backquote opens the console";
        }
        play.Type(line);
        play.PressKey(engine::Key::Enter);
        play.RunFor(2 * PlayDriver::kFrameTime);
        // Without a console the placeholder text makes the caller's comparison fail with a
        // readable message instead of following a null pointer.
        return DevConsole::instance != nullptr ? DevConsole::instance->LastAnswer() : "(no console)";
    }
    bool PreStartShown() {
        engine::SceneObject* screen = play.Find(kPreStart);
        return screen != nullptr && screen->ActiveInHierarchy();
    }
    // Runs until the scene has loaded again and shows its pre-start screen, set up.
    bool Reloaded(double limit = 4.0) {
        // Call this only once the pre-start screen is gone, as after StartRun; if it were still
        // showing, the wait would end at once without any reload. The result is fixed before the
        // two extra frames, which let the new scene settle.
        const bool shown = play.RunUntil([this] { return PreStartShown(); }, limit);
        play.RunFor(2 * PlayDriver::kFrameTime);
        return shown;
    }
    bool Shown(const std::string& path) {
        engine::SceneObject* object = play.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    // temp has to stay declared before play: play is built from its path, and members are
    // destroyed in reverse order, so the folder outlasts the game that uses it.
    engine::TempDirectory temp;
    PlayDriver play{temp.Path()};
};

TEST_F(ConsolePlayTest, WhileOpenItHasTheKeyboardAndEscapeClosesItWithoutOpeningTheSettings) {
    play.PressKey(engine::Key::Backquote);
    play.RunFor(2 * PlayDriver::kFrameTime);
    ASSERT_TRUE(OverlayShown());
    // Type sends characters and PressKey sends keys, so this stands for the character that comes
    // with the backquote key. The empty line checked below covers both it and Space.
    play.Type("`");
    play.PressKey(engine::Key::Space);
    play.RunFor(2 * PlayDriver::kFrameTime);
    EXPECT_EQ(play.CarriedCount(), 0) << "Space fills the stack only when the console is closed";
    EXPECT_EQ(DevConsole::instance->TypedLine(), "") << "the backquote's own character is not typed";

    play.PressKey(engine::Key::Escape);
    play.RunFor(2 * PlayDriver::kFrameTime);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Shown("Canvas/SettingsPanel/Sheet"))
        << "the Escape that closed the console does nothing else";

    // The same two keys again with the console closed. This shows that they do act in play, so the
    // checks above cannot pass merely because the keys do nothing.
    play.PressKey(engine::Key::Space);
    play.RunFor(2 * PlayDriver::kFrameTime);
    EXPECT_GT(play.CarriedCount(), 0);
    play.PressKey(engine::Key::Escape);
    play.RunFor(2 * PlayDriver::kFrameTime);
    EXPECT_TRUE(Shown("Canvas/SettingsPanel/Sheet"));
}

TEST_F(ConsolePlayTest, HelpListsEveryCommandAndABadLineAnswersOneClearLine) {
    const std::string help = Command("help");
    for (const char* name :
         {"help", "victory", "failure", "evolve", "coins", "upgrade", "island", "break", "close"}) {
        // The newline and two spaces demand the name at the start of a help line; "close" within a
        // description would not be enough.
        EXPECT_NE(help.find(std::string("\n  ") + name), std::string::npos) << name << " in\n" << help;
    }
    struct Bad {
        const char* line;
        const char* answer;
    };
    // The lines cover an unknown command, text in place of a number, numbers out of range,
    // trailing characters after a valid number ("0.5x"), a missing argument and a surplus one.
    for (const Bad bad : {
             Bad{"fly 3", "Unknown command \"fly\": type help for the list of commands."},
             Bad{"coins lots",
                 "coins needs a whole number of coins from 1 to 1000000000; \"lots\" is not one."},
             Bad{"coins -5", "coins needs a whole number of coins from 1 to 1000000000; \"-5\" is not one."},
             Bad{"island 9", "island needs an island number from 1 to 6; \"9\" is not one."},
             Bad{"upgrade 4",
                 "upgrade needs the number of a pre-start upgrade, 1, 2 or 3; \"4\" is not one."},
             Bad{"evolve 0.5x",
                 "evolve needs an amount from -1 to 1, such as 0.25 or -0.1; \"0.5x\" is not one."},
             Bad{"evolve", "Usage: evolve AMOUNT (moves the evolution meter, e.g. 0.25 or -0.1)."},
             Bad{"victory now", "Usage: victory (ends the level as a victory)."},
         }) {
        const std::string answer = Command(bad.line);
        EXPECT_EQ(answer, bad.answer) << bad.line;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << bad.line;
    }
    EXPECT_EQ(play.SavedSettings()["coin"], 0) << "a bad line changes nothing";
}

TEST_F(ConsolePlayTest, VictoryOpensTheResultPanelAndItsButtonReloadsWithTheNextLevel) {
    EXPECT_EQ(Command("victory"), "Victory: level 1 completed; the result panel opens in 1 s.");
    EXPECT_FALSE(OverlayShown()) << "the console makes way for the panel";
    // The event carries the level just finished, 1, while the saved level has already moved on to
    // 2.
    EXPECT_TRUE(play.AnalyticsSent("level_completed", 1));
    EXPECT_EQ(play.SavedSettings()["level"], 2);
    // The answer promises the panel in 1 s; 1.2 leaves a little slack. The collect button comes
    // later than the status, hence the second wait.
    ASSERT_TRUE(play.RunUntil([this] { return Shown("Canvas/CompletePanel/Status"); }, 1.2));
    EXPECT_EQ(play.TextAt("Canvas/CompletePanel/Status"), "VICTORY!");
    EXPECT_EQ(play.TextAt("Canvas/CompletePanel/Earned/Amount"), "150") << "the level's authored money";
    ASSERT_TRUE(play.RunUntil([this] { return Shown("Canvas/CompletePanel/CollectButton"); }, 1.6));
    EXPECT_EQ(play.TextAt("Canvas/CompletePanel/CollectButton/Label"), "150 is enough");

    ASSERT_TRUE(play.Tap("Canvas/CompletePanel/MultiplyButton"));
    // Taken before Reloaded, whose two closing frames are part of the measured time and have to
    // fit in the tolerance of 0.1.
    const double pressed = play.Time();
    ASSERT_TRUE(Reloaded());
    EXPECT_NEAR(play.Time() - pressed, 1.0, 0.1) << "the scene loads again a second after the press";
    EXPECT_FALSE(Shown("Canvas/CompletePanel/Status")) << "a fresh panel is hidden";
    EXPECT_TRUE(play.AnalyticsSent("level_started", 2));
}

TEST_F(ConsolePlayTest, FailureKeepsTheLevelAndItsButtonReloads) {
    EXPECT_EQ(Command("failure"), "Failure: level 1 failed; the result panel opens in 1 s.");
    EXPECT_TRUE(play.AnalyticsSent("level_failed", 1));
    ASSERT_TRUE(play.RunUntil([this] { return Shown("Canvas/CompletePanel/FailButton"); }, 1.2));
    EXPECT_EQ(play.TextAt("Canvas/CompletePanel/Status"), "FAILED!");
    EXPECT_FALSE(Shown("Canvas/CompletePanel/MultiplyButton"));
    // Longer than the 1.6 s the victory test allows for the collect button, so a button that is
    // merely late would be caught here.
    play.RunFor(2.0);
    EXPECT_FALSE(Shown("Canvas/CompletePanel/CollectButton"));
    ASSERT_TRUE(play.Tap("Canvas/CompletePanel/FailButton"));
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(play.SavedSettings()["level"], 1);
}

TEST_F(ConsolePlayTest, EvolveShowsTheLabelOverTheCharacterAndMovesItsMeter) {
    ASSERT_NE(PlayerCanvas::instance, nullptr);
    const auto* canvas = PlayerCanvas::instance->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->Enabled()) << "the label stays hidden in play";
    EXPECT_EQ(Command("evolve 0.3"), "Evolution 0.3 of 1: TEEN.");
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_FLOAT_EQ(PlayerEvolutionControl::instance->evolutionProcess, 0.3f);
    // The meter is limited to 1: 0.3 + 0.8 gives 1, not 1.1. The next line proves that the limited
    // value was stored, since 1 - 0.9 is 0.1, where 1.1 would have left 0.2.
    EXPECT_EQ(Command("evolve 0.8"), "Evolution 1 of 1: MONSTER.");
    EXPECT_EQ(Command("evolve -0.9"), "Evolution 0.1 of 1: KID.");
    // The process value changes at once, but the bar on the label is given 0.6 s to reach it.
    play.RunFor(0.6);
    EXPECT_NEAR(PlayerCanvas::instance->img_fill->FillAmount(), 0.1f, 1e-4f);
}

TEST_F(ConsolePlayTest, CoinsBuyPreStartUpgradesAtTheirPricesUpToTheirHighestLevel) {
    // Has to exist before the purchases, whose log lines are looked for further down.
    engine::LogCapture log;
    EXPECT_EQ(Command("upgrade 1"), "Upgrade 1 costs 150 coins and there are 0; coins AMOUNT adds some.");
    EXPECT_EQ(Command("coins 400"), "Coins: 400.");
    // The sums run on from line to line: 400 - 150 leaves 250, 250 - 175 leaves 75, and 75 is too
    // little for upgrade 3 at 250. The refused purchase must leave both its level and the coins
    // alone.
    EXPECT_EQ(Command("upgrade 1"), "Upgrade 1 bought for 150 coins: level 2, next 175; coins left 250.");
    EXPECT_EQ(Command("upgrade 1"), "Upgrade 1 bought for 175 coins: level 3, next 200; coins left 75.");
    EXPECT_EQ(Command("upgrade 3"), "Upgrade 3 costs 250 coins and there are 75; coins AMOUNT adds some.");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Upgrade Nr. 1 cost150"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Upgrade Nr. 1 cost175"));
    nlohmann::json settings = play.SavedSettings();
    EXPECT_EQ(settings["upgradeOneLevel"], 3);
    EXPECT_EQ(settings["upgradeThreeLevel"], 1);
    EXPECT_EQ(settings["coin"], 75);

    EXPECT_EQ(Command("coins 100000"), "Coins: 100075.");
    // Three purchases, from level 3 to 6. Their answers are not checked here; a purchase that
    // failed would show in the next answer and in the saved level.
    for (int level = 3; level < 6; ++level) {
        Command("upgrade 1");
    }
    EXPECT_EQ(Command("upgrade 1"), "Upgrade 1 is at its highest level, 6.");
    EXPECT_EQ(play.SavedSettings()["upgradeOneLevel"], 6);
}

TEST_F(ConsolePlayTest, IslandOpensTheWayAndTheGameStartsThereAlsoAfterARelaunch) {
    EXPECT_EQ(Command("island 3"), "Island 3: the bridges up to it are open; the game starts there in 1 s.");
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(play.TextAt("Canvas/PreStart/Panel/IslandLabel"), "ISLAND 3");
    const nlohmann::ordered_json record = play.SavedRecord();
    // The console and the label count islands from 1, the record and _areas from 0, so island 3 is
    // index 2. Entries 0 to 2 must be open and 3 to 5 still closed.
    EXPECT_EQ(record["lastIslandIndex"], 2);
    for (int island = 0; island < 6; ++island) {
        EXPECT_EQ(record["bridgeUnlocked"][island], island <= 2) << island;
        EXPECT_EQ(record["spawnersEnabled"][island], island <= 2) << island;
    }
    // Read after the reload, so that it is the area of the newly loaded scene.
    const AreaController* third = EnvironmentController::instance->_areas[2];
    EXPECT_LT(PlayDriver::GroundDistance(play.PlayerPosition(), third->GetTransform().Position()), 25.0f)
        << "the character starts on the third island";

    // The second launch uses the same folder, so the island can only come from what was saved. The
    // test waits for the game without starting a run, because the label belongs to the pre-start
    // screen.
    play.Quit();
    ASSERT_TRUE(play.Launch());
    ASSERT_TRUE(play.WaitForTheGame());
    EXPECT_EQ(play.TextAt("Canvas/PreStart/Panel/IslandLabel"), "ISLAND 3");
}

TEST_F(ConsolePlayTest, BreakBreaksTheBaseOfTheIslandReachedLast) {
    // The cast gives null if the area's spawner is of another type; the assertion stops the test
    // before base is used.
    const auto* base =
        dynamic_cast<const MoneySpawner*>(EnvironmentController::instance->_areas[0]->moneySpawner);
    ASSERT_NE(base, nullptr);
    // Built from the object's own cost, so a change of the authored price does not break the test.
    const std::string repair = "pay $" + std::to_string(base->repairCost) + " at it to repair it.";
    EXPECT_FALSE(base->IsBroken());
    EXPECT_EQ(Command("break"), "The base of island 1 is broken: " + repair);
    EXPECT_TRUE(base->IsBroken());
    EXPECT_EQ(play.TextAt("Islands/Island 0/Generator/Label/Canvas/Price"),
              "$" + std::to_string(base->repairCost))
        << "the base asks for its repair";
    // Without a number the command took island 1, the only one reached so far; naming it now must
    // find the same base, already broken.
    EXPECT_EQ(Command("break 1"), "The base of island 1 is already broken: " + repair);
    EXPECT_EQ(Command("break 7"), "break needs an island number from 1 to 6; \"7\" is not one.");
    const nlohmann::ordered_json record = play.SavedRecord();
    EXPECT_EQ(record["baseBroken"][0], true);
    EXPECT_EQ(record["baseBroken"][1], false);
}

// An input script reaches the console as a player's keyboard does, in `stackfort --headless`.
TEST(ConsoleScript, AnInputScriptTypesCommandsIntoTheConsole) {
    engine::TempDirectory temp;
    // Entries with equal times rely on file order: the text has to arrive before its Enter. The
    // coins come before the victory, which closes the console.
    engine::TextFile::Write(temp.Path() / "script.jsonl",
                            "{\"t\": 3.5, \"tap\": \"Canvas/PreStart/Panel/StartButton\"}\n"
                            "{\"t\": 5.0, \"key\": \"backquote\"}\n"
                            "{\"t\": 5.2, \"text\": \"coins 50\"}\n"
                            "{\"t\": 5.2, \"key\": \"enter\"}\n"
                            "{\"t\": 5.4, \"text\": \"victory\"}\n"
                            "{\"t\": 5.4, \"key\": \"enter\"}\n");
    // The run ends at 6 s, 0.6 s after the victory and before the result panel is due, so the new
    // level has to be saved at the command itself.
    const std::string command = std::string(STACKFORT_EXECUTABLE) + " --headless --seconds 6 --data-dir " +
                                temp.Path().string() + " --input-script " +
                                (temp.Path() / "script.jsonl").string();
    // Standard error is merged into run.text, so a failed run shows its messages in the assertion
    // below.
    const auto run = engine::CommandRunner::Run(command + " 2>&1");
    ASSERT_EQ(run.status, 0) << run.text;
    const auto settings = nlohmann::json::parse(engine::TextFile::Read(temp.Path() / "settings.json"));
    EXPECT_EQ(settings["coin"], 50);
    EXPECT_EQ(settings["level"], 2) << "the victory counted the level up";
    EXPECT_NE(engine::TextFile::Read(temp.Path() / "analytics.jsonl").find("level_completed"),
              std::string::npos);
}

}  // namespace
}  // namespace stackfort::test
