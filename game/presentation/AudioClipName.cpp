/*
 * Maps each clip name to its resource path and its text, and registers the texts with EnumNames.
 * AudioManager loads clips by the path and uses the text in its error messages.
 */
#include "game/presentation/AudioClipName.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace stackfort {

std::string_view AudioClipPath(AudioClipName name) {
    switch (name) {
        case AudioClipName::Bonus:
            return "Sounds/bonus";
        case AudioClipName::Collect:
            return "Sounds/collect";
        case AudioClipName::CollecAtlernative:
            return "Sounds/collectAlternative";
        case AudioClipName::Drop:
            return "Sounds/drop";
        case AudioClipName::Hit:
            return "Sounds/hit";
    }
    // Reached only by a value outside the enumerators, which gets an empty path.
    return {};
}

std::string_view AudioClipNameText(AudioClipName name) {
    switch (name) {
        case AudioClipName::Bonus:
            return "Bonus";
        case AudioClipName::Collect:
            return "Collect";
        case AudioClipName::CollecAtlernative:
            // Matches the enumerator's spelling, while the path is spelled differently, so neither
            // can be derived from the other.
            return "CollecAtlernative";
        case AudioClipName::Drop:
            return "Drop";
        case AudioClipName::Hit:
            return "Hit";
    }
    return {};
}

void RegisterAudioClipNames() {
    std::vector<std::pair<std::string, AudioClipName>> names;
    // A new enumerator must also be added to kAllAudioClipNames, or it is neither registered here
    // nor loaded by AudioManager.
    for (AudioClipName name : kAllAudioClipNames) {
        names.emplace_back(std::string(AudioClipNameText(name)), name);
    }
    engine::EnumNames<AudioClipName>::Set(std::move(names));
}

}  // namespace stackfort
