#pragma once
#include <array>
#include <string_view>

namespace stackfort {

// The game's feedback sounds. CollecAtlernative is loaded but nothing plays it.
enum class AudioClipName : int {
    Bonus = 0,
    Collect = 1,
    CollecAtlernative = 2,
    Drop = 3,
    Hit = 4,
};

// Every clip name, in the order the clip table is filled.
inline constexpr std::array<AudioClipName, 5> kAllAudioClipNames{AudioClipName::Bonus, AudioClipName::Collect,
                                                                 AudioClipName::CollecAtlernative,
                                                                 AudioClipName::Drop, AudioClipName::Hit};

// The resource path of a clip's sound ("Sounds/bonus").
std::string_view AudioClipPath(AudioClipName name);
// "Bonus", "Collect", ...; also registered with EnumNames for authoring and dumps.
std::string_view AudioClipNameText(AudioClipName name);
void RegisterAudioClipNames();

}  // namespace stackfort
