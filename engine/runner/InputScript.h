#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Key.h"
#include "engine/core/Math.h"
#include "engine/services/Expected.h"

namespace engine {

// Timed input read from a JSON Lines file, one event a line, `t` in seconds of run time,
// screen pixels with the origin at the bottom left:
//   {"t": 0.5, "press": [540, 600]}   {"t": 0.6, "drag": [640, 600]}
//   {"t": 1.5, "release": [640, 600]} {"t": 2.0, "key": "space"}
//   {"t": 3.0, "tap": "Canvas/PreStart/Start"}   (press and release on a UI element's centre)
//   {"t": 4.0, "keydown": "w"}  {"t": 5.0, "keyup": "w"}   (hold a key from one time to another)
//   {"t": 6.0, "stick": [0.5, -1]}   (a game controller's left stick, up positive; [0, 0] lets go)
//   {"t": 4.0, "text": "coins 100"}   (typed into the text field that has the keyboard)
// Blank lines and lines starting with '#' are skipped. A key event presses the key in the frame
// of its time and lets it go in the next one. The same file drives a headless run and a window.
class InputScript {
public:
    enum class Kind { Press, Drag, Release, Key, KeyDown, KeyUp, Stick, Tap, Text };
    struct Event {
        double time = 0.0;
        Kind kind = Kind::Press;
        Vec2 position{0.0f};
        engine::Key key = engine::Key::Unknown;
        std::string path;
        std::string text;
        int line = 0;
    };

    // Parses the file; on failure the error reads "file:line: problem".
    static Expected<InputScript> Load(const std::filesystem::path& file);
    static Expected<InputScript> Parse(std::string_view text, const std::string& fileName);

    // Finds the centre of a UI element by object path; the UI installs one. Without it, or when
    // it finds nothing, a tap is reported in the log and skipped.
    using TapResolver = std::function<std::optional<Vec2>(std::string_view path)>;
    static void SetTapResolver(TapResolver resolver);

    // Feeds Input with every event due by `now` (called at the start of each frame, after
    // Input::BeginFrame).
    void FeedUntil(double now);
    bool Finished() const { return next_ >= events_.size() && pendingKeyUps_.empty(); }
    const std::vector<Event>& Events() const { return events_; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::vector<engine::Key> pendingKeyUps_;
};

}  // namespace engine
