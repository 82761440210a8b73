/*
 * Feeds scripts of JSON lines into Input and checks what a game would see in each frame, then
 * checks keyboard capture and key names directly. A simulated frame calls Input::BeginFrame, which
 * ends what lasts for one frame only, then FeedUntil with the current time, and reads Input last;
 * another order would wipe or miss the events. Input and the tap resolver are process-wide, so
 * tests reset them around their use.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/runner/InputScript.h"
#include "engine/services/Log.h"
#include "engine/services/LogCapture.h"

using engine::Input;
using engine::InputScript;

namespace {

// One faulty script line and a fragment that its error message has to contain.
struct BadLine {
    const char* text;
    const char* expected;
};

class InputScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrorTest, NamesTheFileLineAndProblem) {
    const std::string text = std::string("{\"t\": 0, \"key\": \"space\"}\n") + GetParam().text + "\n";
    const auto script = InputScript::Parse(text, "run.jsonl");
    ASSERT_FALSE(script);
    const std::string& error = script.GetError();
    EXPECT_NE(error.find("run.jsonl:2: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Each line needs a time and one action: none at all and two together get the same "exactly one"
// answer. The stick likewise has one message for a value out of range, 1.5, and for a wrong
// length, [0]. Only fragments are compared, so the wording around them is free to change.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrorTest,
    ::testing::Values(BadLine{"{\"t\": 1, \"press\": [1]}", "[x, y]"},
                      BadLine{"not json", "not a JSON object"}, BadLine{"{\"press\": [1, 2]}", "\"t\""},
                      BadLine{"{\"t\": -1, \"press\": [1, 2]}", "\"t\""},
                      BadLine{"{\"t\": 1}", "exactly one"},
                      BadLine{"{\"t\": 1, \"press\": [1, 2], \"release\": [1, 2]}", "exactly one"},
                      BadLine{"{\"t\": 1, \"key\": \"hyperspace\"}", "unknown key"},
                      BadLine{"{\"t\": 1, \"tap\": \"\"}", "object path"},
                      BadLine{"[1, 2]", "not a JSON object"},
                      BadLine{"{\"t\": 1, \"text\": 7}", "string to type"},
                      BadLine{"{\"t\": 1, \"text\": \"a\", \"key\": \"a\"}", "exactly one"},
                      BadLine{"{\"t\": 1, \"keydown\": \"warp\"}", "unknown key"},
                      BadLine{"{\"t\": 1, \"keyup\": 3}", "unknown key"},
                      BadLine{"{\"t\": 1, \"stick\": [1.5, 0]}", "from -1 to 1"},
                      BadLine{"{\"t\": 1, \"stick\": [0]}", "from -1 to 1"},
                      BadLine{"{\"t\": 1, \"keydown\": \"w\", \"stick\": [0, 1]}", "exactly one"}));

// Held keys and the controller's stick stay as set until the script changes them, unlike a
// "key" tap, which lets go in the next frame.
TEST(InputScript, HoldsKeysAndTheStickUntilTheScriptChangesThem) {
    auto script = InputScript::Parse(
        "{\"t\": 0.1, \"keydown\": \"w\"}\n"
        "{\"t\": 0.1, \"stick\": [0.5, -1]}\n"
        "{\"t\": 0.4, \"keyup\": \"w\"}\n"
        "{\"t\": 0.4, \"stick\": [0, 0]}\n",
        "s");
    ASSERT_TRUE(script) << script.GetError();
    Input::Reset();
    // The frames at 0.2 and 0.3 have no event of their own; they show that the held key and the
    // stick survive BeginFrame.
    const struct {
        double now;
        bool held;
        engine::Vec2 stick;
    } frames[] = {{0.0, false, {0.0f, 0.0f}},
                  {0.1, true, {0.5f, -1.0f}},
                  {0.2, true, {0.5f, -1.0f}},
                  {0.3, true, {0.5f, -1.0f}},
                  {0.4, false, {0.0f, 0.0f}}};
    for (const auto& frame : frames) {
        Input::BeginFrame();
        script->FeedUntil(frame.now);
        EXPECT_EQ(Input::GetKey(engine::Key::W), frame.held) << "at " << frame.now;
        // Exact comparison works because 0.5, -1 and 0 have exact float values.
        EXPECT_EQ(Input::Stick(), frame.stick) << "at " << frame.now;
    }
    EXPECT_TRUE(script->Finished());
    Input::Reset();
    EXPECT_EQ(Input::Stick(), engine::Vec2(0.0f)) << "a reset lets the stick go";
}

TEST(InputScript, FeedsEventsInTimeOrderAndReleasesKeysNextFrame) {
    // The lines are out of order on purpose, with the drag at 0.5 before the press at 0.2. The
    // comment and the empty line have to be skipped.
    auto script = InputScript::Parse(
        "# a comment\n"
        "{\"t\": 0.5, \"drag\": [20, 30]}\n"
        "\n"
        "{\"t\": 0.2, \"press\": [10, 30]}\n"
        "{\"t\": 0.9, \"release\": [25, 30]}\n"
        "{\"t\": 0.5, \"key\": \"T\"}\n",
        "s");
    ASSERT_TRUE(script) << script.GetError();
    Input::Reset();

    Input::BeginFrame();
    script->FeedUntil(0.1);
    EXPECT_FALSE(Input::PointerHeld());

    Input::BeginFrame();
    // This single step from 0.1 to 0.5 takes in three events. Press and drag come out by time and
    // not by file order, and an event at exactly 0.5 is included.
    script->FeedUntil(0.5);
    EXPECT_TRUE(Input::PointerHeld());
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].action, engine::PointerAction::Press);
    EXPECT_EQ(Input::PointerEvents()[1].action, engine::PointerAction::Drag);
    // The position is that of the latest event, the drag.
    EXPECT_EQ(Input::PointerPosition(), engine::Vec2(20, 30));
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::T));

    Input::BeginFrame();
    script->FeedUntil(0.6);
    // The script has no event between 0.5 and 0.6, so the release comes from the tap itself.
    EXPECT_FALSE(Input::GetKey(engine::Key::T));
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::T));

    Input::BeginFrame();
    // The release at 0.9 is overdue by now and still arrives, as the last event.
    script->FeedUntil(1.0);
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(script->Finished());
}

TEST(InputScript, TapsPressAndReleaseOnTheResolvedElementOrWarn) {
    auto script = InputScript::Parse(
        "{\"t\": 0, \"tap\": \"Canvas/Start\"}\n{\"t\": 1, \"tap\": \"Canvas/Nope\"}", "s");
    ASSERT_TRUE(script) << script.GetError();
    // Stands in for the lookup of an element on screen: it knows one path and answers nullopt for
    // others.
    InputScript::SetTapResolver([](std::string_view path) -> std::optional<engine::Vec2> {
        if (path == "Canvas/Start") {
            return engine::Vec2(540, 100);
        }
        return std::nullopt;
    });
    Input::Reset();
    Input::BeginFrame();
    script->FeedUntil(0.0);
    // A tap is a press and a release within one frame, both fed by the same call.
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[1].action, engine::PointerAction::Release);
    EXPECT_EQ(Input::PointerEvents()[1].position, engine::Vec2(540, 100));

    engine::LogCapture capture;
    // The warning is expected, so it is kept off the console; the capture still receives it.
    engine::Log::SetEcho(false);
    Input::BeginFrame();
    script->FeedUntil(1.0);
    engine::Log::SetEcho(true);
    // An unresolved tap sends no pointer event at all, not one at a default position.
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_TRUE(capture.Contains("Canvas/Nope"));
    // The resolver is static and would otherwise stay in place for later tests.
    InputScript::SetTapResolver(nullptr);
}

TEST(InputScript, TypesTextInItsFrameOnly) {
    auto script = InputScript::Parse("{\"t\": 0.5, \"text\": \"coins 100\"}\n", "s");
    ASSERT_TRUE(script) << script.GetError();
    Input::Reset();
    Input::BeginFrame();
    script->FeedUntil(0.4);
    // Typed text shows up only in the frame that reaches its time: empty at 0.4, whole at 0.5, and
    // gone at 0.6 without a further event.
    EXPECT_EQ(Input::TypedText(), "");
    Input::BeginFrame();
    script->FeedUntil(0.5);
    EXPECT_EQ(Input::TypedText(), "coins 100");
    Input::BeginFrame();
    script->FeedUntil(0.6);
    EXPECT_EQ(Input::TypedText(), "");
}

// A text field that has the keyboard keeps typed keys from the game's shortcuts, also in the
// frame it lets go (the key that closed it must not act again), and sees them itself.
TEST(Input, CapturedKeysReachOnlyTheTextField) {
    Input::Reset();
    Input::BeginFrame();
    Input::CaptureKeyboard(true);
    Input::KeyDown(engine::Key::Space);
    // While captured, the key is hidden both as a new press and as a held key; only
    // GetCapturedKeyDown reports it.
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Space));
    EXPECT_FALSE(Input::GetKey(engine::Key::Space));
    EXPECT_TRUE(Input::GetCapturedKeyDown(engine::Key::Space));
    Input::KeyUp(engine::Key::Space);

    Input::BeginFrame();
    Input::KeyDown(engine::Key::Escape);
    // Escape goes down while the capture is on and the capture ends in the same frame. The press
    // must stay hidden although KeyboardCaptured already says false, or the key that closes a
    // field would also trigger a shortcut.
    Input::CaptureKeyboard(false);
    EXPECT_FALSE(Input::KeyboardCaptured());
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Escape)) << "the key that ended the capture";
    // Lets go of the key, so that the next KeyDown counts as a new press.
    Input::KeyUp(engine::Key::Escape);

    Input::BeginFrame();
    Input::KeyDown(engine::Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(Input::GetKey(engine::Key::Escape));
    Input::Reset();
}

TEST(Keys, NamesRoundTrip) {
    for (const char* name : {"space", "t", "k", "7", "f11", "escape", "left", "backquote"}) {
        const auto key = engine::KeyFromName(name);
        ASSERT_TRUE(key) << name;
        // KeyName gives the lower-case form back, while KeyFromName also takes upper case, as
        // "SPACE" shows below.
        EXPECT_EQ(engine::KeyName(*key), name);
    }
    EXPECT_EQ(engine::KeyFromName("SPACE"), engine::Key::Space);
    // Not every function key has a name: f11 is found, f13 is not, and neither is an empty name.
    EXPECT_FALSE(engine::KeyFromName("f13"));
    EXPECT_FALSE(engine::KeyFromName(""));
}

}  // namespace
