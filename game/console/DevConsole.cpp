/*
 * Runs the in-game command overlay, from key presses to displayed answers. While closed, each
 * update only watches for the opening key; while open, the captured keyboard feeds a line buffer
 * that Enter hands to ConsoleCommands. Commands and answers go into a bounded log, and Refresh
 * rebuilds both texts from that state.
 */
#include "game/console/DevConsole.h"

#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/SceneReload.h"
#include "game/util/ChildLookup.h"

namespace stackfort {

DevConsole* DevConsole::instance = nullptr;

namespace {
// The opening key's own character arrives as typed text too.
constexpr char kToggleCharacter = '`';

// Removes bytes from the end up to and including a lead byte. For "é", stored as C3 A9, A9 is a
// continuation byte, so the loop goes on and stops after C3.
void PopLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;  // a whole UTF-8 sequence is gone
        }
    }
}
}  // namespace

void DevConsole::Describe(engine::TypeBuilder<DevConsole>& t) {
    t.Operation("Open", &DevConsole::Open);
    t.Operation("Close", &DevConsole::Close);
}

void DevConsole::OnCreate() {
    instance = this;
    overlay_ = ChildLookup::At(Object(), {0}, "console overlay");
    if (overlay_ != nullptr) {
        logText_ = ChildLookup::ComponentAt<engine::Text>(*overlay_, {0}, "console lines");
        inputText_ = ChildLookup::ComponentAt<engine::Text>(*overlay_, {1}, "console input line");
        // Hidden only once both texts have been looked up; a missing overlay leaves them null,
        // which Refresh allows for.
        overlay_->SetActive(false);
    }
    Show("Developer console: type help and press Enter.");
}

void DevConsole::OnDestroy() {
    // A console created later may have taken the pointer, which must then stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void DevConsole::OnDisable() {
    // Without this the keyboard would stay captured with no update running to release it.
    if (open_) {
        Close();
    }
}

void DevConsole::Open() {
    open_ = true;
    engine::Input::CaptureKeyboard(true);
    if (overlay_ != nullptr) {
        overlay_->SetActive(true);
    }
    Refresh();
}

void DevConsole::Close() {
    open_ = false;
    engine::Input::CaptureKeyboard(false);
    if (overlay_ != nullptr) {
        overlay_->SetActive(false);
    }
}

void DevConsole::OnUpdate() {
    if (!open_) {
        if (engine::Input::GetKeyDown(engine::Key::Backquote)) {
            Open();
        }
        // Returning here keeps the press that opened the console from being read as the one that
        // closes it.
        return;
    }
    ReadKeys();
}

void DevConsole::ReadKeys() {
    using engine::Input;
    using engine::Key;
    if (Input::GetCapturedKeyDown(Key::Escape) || Input::GetCapturedKeyDown(Key::Backquote)) {
        Close();
        return;
    }
    // Text is added before the keys are handled, so characters arriving in the same frame as Enter
    // belong to the line being run.
    AddTyped(Input::TypedText());
    if (Input::GetCapturedKeyDown(Key::Backspace)) {
        PopLastCharacter(typed_);
    }
    if (Input::GetCapturedKeyDown(Key::Up) && !lastCommand_.empty()) {
        typed_ = lastCommand_;
    }
    if (Input::GetCapturedKeyDown(Key::Enter)) {
        const std::string line = typed_;
        // Cleared before running, because Execute redraws the input line. A line of spaces is
        // dropped without replacing the remembered command.
        typed_.clear();
        if (line.find_first_not_of(' ') != std::string::npos) {
            lastCommand_ = line;
            Execute(line);
        }
    }
    Refresh();
}

void DevConsole::AddTyped(const std::string& text) {
    for (const char c : text) {
        // The cast keeps UTF-8 bytes from 0x80 up, which would be negative in a signed char and
        // fail the test.
        if (c != kToggleCharacter && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            typed_ += c;
        }
    }
}

std::string DevConsole::Execute(const std::string& line) {
    lastAnswer_ = commands_.Execute(line, *this);
    Show("> " + line);
    Show(lastAnswer_);
    return lastAnswer_;
}

void DevConsole::Show(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        shown_.push_back(line);
    }
    // The limit counts lines, not answers: help adds 10 plus its echoed command, 11 of the 12.
    while (shown_.size() > kShownLines) {
        shown_.pop_front();
    }
    Refresh();
}

void DevConsole::Refresh() {
    if (logText_ != nullptr) {
        std::string text;
        for (const std::string& line : shown_) {
            text += (text.empty() ? "" : "\n") + line;
        }
        logText_->SetText(text);
    }
    if (inputText_ != nullptr) {
        inputText_->SetText("> " + typed_ + "_");
    }
}

void DevConsole::ReloadScene() {
    StartRoutine(ReloadAfterCover());
}

// The cover goes up first and gets one second before the scene is replaced behind it.
engine::Routine DevConsole::ReloadAfterCover() {
    SceneReload::CoverScreen();
    co_await engine::WaitSeconds{1.0f};
    SceneReload::ReloadActiveScene(*Object().GetWorld());
}

}  // namespace stackfort
