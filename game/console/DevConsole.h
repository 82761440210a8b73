#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "game/console/ConsoleCommands.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace stackfort {

// The developer console: the backquote key opens a small overlay over the game where typed
// commands drive the features play does not reach (the result panel, evolution, the pre-start
// coin upgrades) and set up situations (coins, an island, a broken base). While it is open it
// has the keyboard, so typing never reaches the game's own keys; Escape or the backquote close
// it, Enter runs the line, Backspace deletes, Up brings back the last command.
//
// Layout: the first child is the overlay (shown while open); the overlay's first child holds
// the text of the past lines and answers, its second child the text of the line being typed.
class DevConsole : public engine::ComponentOf<DevConsole> {
public:
    static constexpr const char* kTypeName = "DevConsole";
    static void Describe(engine::TypeBuilder<DevConsole>& t);
    static DevConsole* instance;

    // Lines of past commands and answers kept on the overlay.
    static constexpr std::size_t kShownLines = 12;

    // Runs one command line and answers in text; the answer is also shown on the overlay.
    std::string Execute(const std::string& line);

    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    const std::string& TypedLine() const { return typed_; }
    const std::string& LastAnswer() const { return lastAnswer_; }
    // Reloads the scene after the transition cover, as the game's own screens do.
    void ReloadScene();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReadKeys();
    void AddTyped(const std::string& text);
    void Show(const std::string& text);
    void Refresh();
    engine::Routine ReloadAfterCover();

    ConsoleCommands commands_;
    engine::SceneObject* overlay_ = nullptr;
    engine::Text* logText_ = nullptr;
    engine::Text* inputText_ = nullptr;
    bool open_ = false;
    std::string typed_;
    std::string lastCommand_;
    std::string lastAnswer_;
    std::deque<std::string> shown_;
};

}  // namespace stackfort
