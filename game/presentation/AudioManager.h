#pragma once
#include <map>
#include <memory>

#include "engine/core/WeakRef.h"
#include "game/presentation/AudioClipName.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace stackfort {

// The game's sound player: one shared audio source (owned by GameAudioSource), a table of the
// named clips and a pitch that rises while money flows. The sound setting is read on every
// play, so a change in the settings takes effect with the next sound.
class AudioManager {
public:
    AudioManager() = delete;

    static constexpr float kPitchStep = 0.05f;
    static constexpr float kMaxStackPitch = 2.5f;
    static constexpr float kMaxPayPitch = 1.5f;

    // Reads as null once the owner's source is gone.
    static engine::WeakRef<engine::AudioSource> audioSource;
    // Clips that loaded; a clip whose file is missing or unreadable has no entry and stays silent.
    static std::map<AudioClipName, std::shared_ptr<const engine::AudioClip>> audioClips;

    // Keeps `source` and loads the five clips into the table. Entries are replaced, never
    // doubled, so a second call is harmless.
    static void Initialize(engine::AudioSource& source);
    // Plays the clip once on the shared source at a volume scale of the sound setting (1 full,
    // 0 silent; other values are clamped to 0..1 with one warning each).
    static void Play(AudioClipName name);
    // Empties the clip table and loads it again, on the same source.
    static void ClearSound();
    // Raises the pitch by 0.05, within 1..2.5 for collected bills (isStack) or 1..1.5 for paid ones.
    static void PitchIncrease(bool isStack);
    static void PitchReset();

private:
    static void LoadClips();
};

}  // namespace stackfort
