/*
 * Builds the text line of one event: the common fields first, then the level or the custom fields,
 * chosen by kind. ordered_json keeps insertion order, so the order of the assignments is the order
 * of the fields in the line.
 */
#include "engine/publisher/AnalyticsEvent.h"

#include "engine/publisher/UtcTimestamp.h"

namespace engine {

namespace {
const char* EventName(AnalyticsEvent::Kind kind) {
    switch (kind) {
        case AnalyticsEvent::Kind::LevelStarted:
            return "level_started";
        case AnalyticsEvent::Kind::LevelCompleted:
            return "level_completed";
        case AnalyticsEvent::Kind::LevelFailed:
            return "level_failed";
        case AnalyticsEvent::Kind::Custom:
            break;
    }
    return "custom";
}
}  // namespace

std::string AnalyticsEvent::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp::Format(time);
    line["seq"] = seq;
    line["event"] = EventName(kind);
    if (kind == Kind::Custom) {
        line["name"] = name;
        line["value"] = number;
        if (params) {
            nlohmann::ordered_json set = nlohmann::ordered_json::object();
            for (const auto& [key, value] : *params) {
                set[key] = value;
            }
            line["params"] = std::move(set);
        }
    } else {
        line["level"] = number;
    }
    // An indent of -1 puts the object on one line, and line breaks inside texts come out escaped.
    // Without the replace handler, dump would throw on invalid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace engine
