/*
 * Drives the developer console through simulated keyboard input and checks both its state and the
 * text it draws. The fixture places the console template in a world, and each Frame call feeds
 * typed text and key presses to Input and then steps the world once. Tests read results from the
 * console's own accessors and from the Text components of its child objects. Input is shared by
 * the whole process, so the fixture resets it after each test.
 */
#include "game/console/DevConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/LogCapture.h"
#include "engine/ui/Text.h"
#include "tests/game/core/GameAssetRoot.h"
#include "tests/game/ui/PanelRig.h"

namespace stackfort::test {
namespace {

using engine::Input;
using engine::Key;

constexpr double kFrame = 1.0 / 60.0;

// The shipped console template alone on a canvas, typed into frame by frame.
class DevConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset folders are linked before the template is placed, because placing it loads
        // from them.
        assets.Link("Prefabs").Link("Styles");
        console = PlaceOnCanvas(world, "Prefabs/UI/DevConsole").GetComponent<DevConsole>();
        ASSERT_NE(console, nullptr);
        // One idle frame runs first, so each test starts with a console that has already been
        // stepped.
        Frame();
    }
    void TearDown() override { Input::Reset(); }

    // One frame with this text typed and these keys pressed in it.
    void Frame(const std::string& typed = "", std::initializer_list<Key> keys = {}) {
        // The order matters: the new frame begins, input is fed in, and only then does the world
        // step and see it. Keys are released after the step, so the next call can press the same
        // key afresh.
        Input::BeginFrame();
        Input::TypeText(typed);
        for (const Key key : keys) {
            Input::KeyDown(key);
        }
        world.Step(kFrame);
        for (const Key key : keys) {
            Input::KeyUp(key);
        }
    }
    std::string InputLine() const {
        // The template's child order is relied on here: under the console's first child, child 0
        // holds the output lines and child 1 the input line.
        return console->Object().Child(0).Child(1).GetComponent<engine::Text>()->GetText();
    }
    std::string Lines() const {
        return console->Object().Child(0).Child(0).GetComponent<engine::Text>()->GetText();
    }

    GameAssetRoot assets;
    engine::World world;
    DevConsole* console = nullptr;
};

TEST_F(DevConsoleTest, TheBackquoteOpensItAndItTakesTheKeyboardUntilItCloses) {
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(console->Object().Child(0).ActiveSelf());
    // Both the character and the key arrive in one frame, as on a real keyboard, so the console
    // must drop the character that opened it.
    Frame("`", {Key::Backquote});
    EXPECT_TRUE(console->IsOpen());
    EXPECT_TRUE(console->Object().Child(0).ActiveSelf());
    EXPECT_TRUE(Input::KeyboardCaptured());
    EXPECT_EQ(console->TypedLine(), "") << "the opening key is not typed";

    Frame("", {Key::Backquote});
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(Input::KeyboardCaptured());
    Frame("", {Key::Backquote});
    Frame("", {Key::Escape});
    EXPECT_FALSE(console->IsOpen()) << "Escape closes it too";
    EXPECT_FALSE(console->Object().Child(0).ActiveSelf());
}

TEST_F(DevConsoleTest, TypingBackspaceUpAndEnterEditAndRunTheLine) {
    Frame("", {Key::Backquote});
    Frame("hepp");
    Frame("", {Key::Backspace});
    Frame("", {Key::Backspace});
    // After two backspaces "he" is left. Of the tab, the delete code and the letters only l, p and
    // the two-byte UTF-8 character may be added.
    Frame("l\t\x7Fp\xC3\xA9");
    EXPECT_EQ(console->TypedLine(), "help\xC3\xA9") << "control characters are not typed";
    Frame("", {Key::Backspace});
    EXPECT_EQ(console->TypedLine(), "help") << "a whole character goes, not one byte of it";
    EXPECT_EQ(InputLine(), "> help_");

    Frame("", {Key::Enter});
    EXPECT_EQ(console->TypedLine(), "");
    EXPECT_TRUE(console->LastAnswer().starts_with("Commands:\n")) << console->LastAnswer();
    EXPECT_NE(Lines().find("> help\nCommands:"), std::string::npos) << Lines();

    // Text and Enter share a frame, so the text has to be taken in before Enter runs the line.
    Frame("fly", {Key::Enter});
    EXPECT_EQ(console->LastAnswer(), "Unknown command \"fly\": type help for the list of commands.");
    Frame("   ", {Key::Enter});
    EXPECT_EQ(console->LastAnswer(), "Unknown command \"fly\": type help for the list of commands.")
        << "a blank line runs nothing";
    // The blank line was entered after "fly", so getting "fly" back also shows that blank lines
    // stay out of the history.
    Frame("", {Key::Up});
    EXPECT_EQ(console->TypedLine(), "fly") << "Up brings back the last command";
}

TEST_F(DevConsoleTest, TheOverlayKeepsTheLastLinesOnly) {
    for (int i = 0; i < 10; ++i) {
        console->Execute("fly" + std::to_string(i));
    }
    const std::string lines = Lines();
    // Ten commands give at least 20 lines, an echo and an answer each, so the overlay must be
    // full. Lines are newlines plus one, as the last has no newline after it.
    EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1,
              DevConsole::kShownLines);
    // At two lines a command, fly4 to fly9 take 12 lines, so this holds while at most 12 are
    // shown.
    EXPECT_EQ(lines.find("fly3"), std::string::npos);
    EXPECT_NE(lines.find("> fly9\nUnknown command \"fly9\""), std::string::npos) << lines;
}

}  // namespace
}  // namespace stackfort::test
