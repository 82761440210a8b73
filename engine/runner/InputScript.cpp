/*
 * Reads a timed input script and plays it into Input. Parse stops at the first bad line with its
 * number, and otherwise returns the events sorted by time. FeedUntil walks that list with next_,
 * which only moves forward, and delivers what has fallen due. Keys from "key" events wait in
 * pendingKeyUps_ until the following call. Tap targets are looked up during playback through a
 * process-wide resolver, which must be installed by then.
 */
#include "engine/runner/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// A static inside a function is built on first use, so the resolver can be installed at any point
// of start-up, whatever the order of other static objects.
InputScript::TapResolver& Resolver() {
    static InputScript::TapResolver resolver;
    return resolver;
}

bool ReadPoint(const nlohmann::json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        return false;
    }
    out = Vec2(value[0].get<float>(), value[1].get<float>());
    // Checked after the conversion, because a number that is finite as a double need not be so as
    // a float. `out` has been overwritten even when this returns false.
    return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace

void InputScript::SetTapResolver(TapResolver resolver) {
    Resolver() = std::move(resolver);
}

Expected<InputScript> InputScript::Load(const std::filesystem::path& file) {
    // Binary mode leaves line endings as they are in the file; Parse removes a trailing '\r'
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Unexpected(file.string() + ": cannot open the input script");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), file.string());
}

Expected<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    std::size_t start = 0;
    int lineNumber = 0;
    // Without a further newline `end` becomes the text's size, so a last line with no line break
    // is still read. Text that is empty or ends in a newline yields one more empty line, which is
    // skipped as blank.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        // With exceptions turned off, malformed JSON comes back as a discarded value and can be
        // reported with its file and line.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            return Unexpected(where + "not a JSON object");
        }
        Event e;
        e.line = lineNumber;
        // The type test has to come before get<double>(), which throws for a value that is not a
        // number.
        if (!j.contains("t") || !j["t"].is_number() || !std::isfinite(j["t"].get<double>()) ||
            j["t"].get<double>() < 0) {
            return Unexpected(where + "\"t\" must be a time in seconds, 0 or more");
        }
        e.time = j["t"].get<double>();
        // Counting first means the branches below can test the names in any order. A line with
        // both "press" and "release" counts 2 and is refused, while fields with other names are
        // not counted and pass unnoticed.
        int kinds = 0;
        for (const char* name :
             {"press", "drag", "release", "key", "keydown", "keyup", "stick", "tap", "text"}) {
            kinds += j.contains(name) ? 1 : 0;
        }
        if (kinds != 1) {
            return Unexpected(where +
                              "needs exactly one of \"press\", \"drag\", \"release\", \"key\", "
                              "\"keydown\", \"keyup\", \"stick\", \"tap\", \"text\"");
        }
        if (j.contains("stick")) {
            e.kind = Kind::Stick;
            if (!ReadPoint(j["stick"], e.position) || std::abs(e.position.x) > 1.0f ||
                std::abs(e.position.y) > 1.0f) {
                return Unexpected(where + "\"stick\" must be [x, y], each from -1 to 1");
            }
        } else if (j.contains("press") || j.contains("drag") || j.contains("release")) {
            const char* name = j.contains("press") ? "press" : j.contains("drag") ? "drag" : "release";
            e.kind = j.contains("press") ? Kind::Press : j.contains("drag") ? Kind::Drag : Kind::Release;
            if (!ReadPoint(j[name], e.position)) {
                return Unexpected(where + "\"" + name + "\" must be [x, y] in screen pixels");
            }
        } else if (j.contains("key") || j.contains("keydown") || j.contains("keyup")) {
            const char* name = j.contains("key") ? "key" : j.contains("keydown") ? "keydown" : "keyup";
            e.kind = j.contains("key") ? Kind::Key : j.contains("keydown") ? Kind::KeyDown : Kind::KeyUp;
            const auto key = j[name].is_string() ? KeyFromName(j[name].get<std::string>()) : std::nullopt;
            if (!key) {
                return Unexpected(where + "unknown key " + j[name].dump());
            }
            e.key = *key;
        } else if (j.contains("text")) {
            e.kind = Kind::Text;
            if (!j["text"].is_string()) {
                return Unexpected(where + "\"text\" must be a string to type");
            }
            e.text = j["text"].get<std::string>();
        } else {
            e.kind = Kind::Tap;
            if (!j["tap"].is_string() || j["tap"].get<std::string>().empty()) {
                return Unexpected(where + "\"tap\" must be the object path of a UI element");
            }
            e.path = j["tap"].get<std::string>();
        }
        script.events_.push_back(std::move(e));
        if (end == text.size()) {
            break;
        }
    }
    // Lines may stand in any order in the file. The sort must be stable so that a press and a
    // release both at 0.5 keep the order in which they were written.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

void InputScript::FeedUntil(double now) {
    // Runs before new events are fed: a key pressed by the previous call has then been down for
    // one frame, and a new press of the same key comes after its release.
    for (Key key : pendingKeyUps_) {
        Input::KeyUp(key);
    }
    pendingKeyUps_.clear();
    // The small allowance absorbs rounding in summed frame times, so an event at 0.1 is still due
    // when `now` is 0.09999999999. After a long frame several events can be delivered in one call.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
        // next_ advances before the event is handled, so a tap that finds no element is not tried
        // again.
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Press:
                Input::PointerPress(e.position);
                break;
            case Kind::Drag:
                Input::PointerDrag(e.position);
                break;
            case Kind::Release:
                Input::PointerRelease(e.position);
                break;
            case Kind::Key:
                Input::KeyDown(e.key);
                pendingKeyUps_.push_back(e.key);
                break;
            case Kind::KeyDown:
                Input::KeyDown(e.key);
                break;
            case Kind::KeyUp:
                Input::KeyUp(e.key);
                break;
            case Kind::Stick:
                Input::SetStick(e.position);
                break;
            case Kind::Text:
                Input::TypeText(e.text);
                break;
            case Kind::Tap: {
                // Testing the resolver first matters, because calling an empty std::function
                // throws. The lookup happens now and not in Parse, so the point is the one the
                // resolver gives at the time of the tap.
                const auto centre = Resolver() ? Resolver()(e.path) : std::nullopt;
                if (!centre) {
                    Log::Warning("Input script line " + std::to_string(e.line) + ": no UI element at \"" +
                                 e.path + "\" to tap");
                    break;
                }
                // Both go out in the same call, unlike a "key" event, whose release waits for the
                // next one.
                Input::PointerPress(*centre);
                Input::PointerRelease(*centre);
                break;
            }
        }
    }
}

}  // namespace engine
