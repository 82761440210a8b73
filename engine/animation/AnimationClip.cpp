/*
 * Reads the JSON fields of an animation clip into tracks and events, and rejects malformed data
 * with an error that names the element and the place inside it. Describe ties each field to its
 * reader; the list readers check an element's shape and keys first, and append it only once it has
 * passed. Times must be finite, not negative and never decreasing within a list, which playback
 * relies on. Rules that involve several fields are left to Check, which has to run after the whole
 * clip has been read.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>
#include <initializer_list>

#include "engine/resources/AssetFields.h"

namespace engine {

namespace {
// Codec errors inside one list element, with the element's index as a pointer step ("[2]: ")
// and the place inside the element spelled out.
[[noreturn]] void FailAt(std::size_t index, const std::string& where, const std::string& problem) {
    // For index 2, where "position[1].time" and problem "missing" the text is "[2]:
    // position[1].time: missing".
    throw FieldError("[" + std::to_string(index) + "]: " + where + ": " + problem);
}

// Catches misspelled keys, which would otherwise be ignored silently. It throws at the first
// unknown key and lists the allowed ones; absent keys pass, so callers test for required ones
// themselves.
void ExpectKeys(const Json& object, std::size_t index, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            std::string names;
            for (const char* name : allowed) {
                names += (names.empty() ? "" : ", ") + std::string(name);
            }
            FailAt(index, key, "unknown field (fields: " + names + ")");
        }
    }
}

// An error from the float codec is rethrown through FailAt, so that it carries the element index
// and the place as well.
float ReadTime(const Json& value, std::size_t index, const std::string& where, FieldLoadContext& context) {
    float time = 0.0f;
    try {
        FieldCodec<float>::Load(time, value, context);
    } catch (const FieldError& e) {
        FailAt(index, where, e.what());
    }
    // The finite test is needed besides the sign test because NaN < 0 is false and would slip
    // through. A time of exactly 0 is valid.
    if (!std::isfinite(time) || time < 0.0f) {
        FailAt(index, where, "expected a time of 0 seconds or more, found " + value.dump());
    }
    return time;
}

// Appends one channel's keys to the vector. An absent channel leaves it empty, which ReadTracks
// uses to tell whether the track animates anything; a channel that is present but holds no keys is
// an error.
template <class V>
void ReadChannel(const Json& track, const char* channel, std::size_t index,
                 std::vector<AnimationKey<V>>& keys, FieldLoadContext& context) {
    const auto it = track.find(channel);
    if (it == track.end()) {
        return;
    }
    if (!it->is_array() || it->empty()) {
        FailAt(index, channel,
               "expected a non-empty array of {\"time\", \"value\"} keys, found " + it->dump());
    }
    for (std::size_t k = 0; k < it->size(); ++k) {
        const Json& key = (*it)[k];
        const std::string where = std::string(channel) + "[" + std::to_string(k) + "]";
        // With both names present, a size of 2 proves that there is no third key, so ExpectKeys is
        // not needed here.
        if (!key.is_object() || !key.contains("time") || !key.contains("value") || key.size() != 2) {
            FailAt(index, where, "expected {\"time\": seconds, \"value\": ...}, found " + key.dump());
        }
        AnimationKey<V> read;
        read.time = ReadTime(key["time"], index, where + ".time", context);
        try {
            FieldCodec<V>::Load(read.value, key["value"], context);
        } catch (const FieldError& e) {
            FailAt(index, where + ".value", e.what());
        }
        // Only a step backwards is refused. Times 0, 0.4, 0.4 pass, while 0.4 followed by 0.2
        // fails.
        if (!keys.empty() && read.time < keys.back().time) {
            FailAt(index, where + ".time",
                   "keys must be in time order (" + std::to_string(read.time) + " comes after " +
                       std::to_string(keys.back().time) + ")");
        }
        keys.push_back(read);
    }
}

void ReadTracks(AnimationClip& clip, const Json& value, FieldLoadContext& context) {
    if (!value.is_array()) {
        throw FieldError("expected an array of tracks, found " + value.dump());
    }
    // Reading replaces the old list instead of adding to it. If a later element throws, the tracks
    // before it are already in the clip.
    clip.tracks.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& item = value[i];
        if (!item.is_object()) {
            FailAt(i, "track", "expected an object, found " + item.dump());
        }
        ExpectKeys(item, i, {"path", "position", "rotation", "scale"});
        AnimationTrack track;
        // Without "path" the string stays empty, which AnimationPlayer takes to mean its own
        // object rather than a child.
        if (const auto path = item.find("path"); path != item.end()) {
            if (!path->is_string()) {
                FailAt(i, "path", "expected a child path string, found " + path->dump());
            }
            track.path = path->get<std::string>();
        }
        ReadChannel(item, "position", i, track.position, context);
        ReadChannel(item, "rotation", i, track.rotation, context);
        ReadChannel(item, "scale", i, track.scale, context);
        if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
            FailAt(i, "track", "needs \"position\", \"rotation\" or \"scale\" keys");
        }
        // Prepare must wait until all three channels are filled, and comes before the track is
        // moved into the clip.
        track.Prepare();
        clip.tracks.push_back(std::move(track));
    }
}

void ReadEvents(AnimationClip& clip, const Json& value, FieldLoadContext& context) {
    if (!value.is_array()) {
        throw FieldError("expected an array of events, found " + value.dump());
    }
    clip.events.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& item = value[i];
        if (!item.is_object()) {
            FailAt(i, "event", "expected an object, found " + item.dump());
        }
        ExpectKeys(item, i, {"time", "operation", "argument"});
        if (!item.contains("time")) {
            FailAt(i, "time", "missing");
        }
        AnimationEvent event;
        event.time = ReadTime(item["time"], i, "time", context);
        const auto operation = item.find("operation");
        // The order of these tests matters: the iterator may only be dereferenced when the key
        // exists, and get<std::string>() only suits a string value.
        if (operation == item.end() || !operation->is_string() || operation->get<std::string>().empty()) {
            FailAt(i, "operation",
                   "expected an operation name, found " +
                       (operation == item.end() ? std::string("nothing") : operation->dump()));
        }
        event.operation = operation->get<std::string>();
        // The argument is optional. A string fills the text; anything else must load as a float,
        // and the codec's own error is replaced by one that names both accepted kinds.
        if (const auto argument = item.find("argument"); argument != item.end()) {
            if (argument->is_string()) {
                event.argument.text = argument->get<std::string>();
            } else {
                try {
                    FieldCodec<float>::Load(event.argument.number, *argument, context);
                } catch (const FieldError&) {
                    FailAt(i, "argument", "expected a string or a number, found " + argument->dump());
                }
            }
        }
        // AnimationPlayer::FireEvents walks the list from front to back, so list order is firing
        // order. Events with equal times are allowed and fire as authored.
        if (!clip.events.empty() && event.time < clip.events.back().time) {
            FailAt(i, "time", "events must be in time order");
        }
        clip.events.push_back(std::move(event));
    }
}

// Zero is refused because NormalizedTime divides by the length, and a clip without duration would
// end again and again without using up any frame time.
void ReadLength(AnimationClip& clip, const Json& value, FieldLoadContext& context) {
    FieldCodec<float>::Load(clip.length, value, context);
    if (!std::isfinite(clip.length) || clip.length <= 0.0f) {
        throw FieldError("expected a length of more than 0 seconds, found " + value.dump());
    }
}
}  // namespace

// Only the length is required, so a clip may have no tracks or no events. Being required also
// matters because the default of 0 would otherwise bypass the check in ReadLength.
void AnimationClip::Describe(AssetFields<AnimationClip>& fields) {
    fields.Custom("length", ReadLength).Required();
    fields.Field("loop", &AnimationClip::loop);
    fields.Field("next", &AnimationClip::next);
    fields.Custom("tracks", ReadTracks);
    fields.Custom("events", ReadEvents);
}

// Returns the first problem found; AnimationPlayer::ClipOf logs it and refuses the clip.
std::string AnimationClip::Check() const {
    // Advance looks at loop before next, so a next state on a looping clip could never be reached.
    if (loop && !next.empty()) {
        return "/next: a looping clip never ends, so it cannot name a next state";
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An event exactly at the end is valid, since playback includes the end time. With a
        // length of 0.8, an event at 0.8 fires but one at 0.9 never would.
        if (events[i].time > length) {
            return "/events/" + std::to_string(i) + "/time: " + std::to_string(events[i].time) +
                   " is past the clip's length " + std::to_string(length);
        }
    }
    return {};
}

}  // namespace engine
