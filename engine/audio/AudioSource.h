#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

class AudioClip;

// Plays sounds for its object on the process's AudioSystem. Each PlayOneShot starts a new
// voice that overlaps those already playing, at gain volume * volumeScale and at the pitch the
// source has at that moment: changing the pitch affects only one-shots started afterwards.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";
    // Tiny positive pitches are raised to this so a voice never stalls.
    static constexpr float kMinPitch = 0.01f;

    static void Describe(TypeBuilder<AudioSource>& t);

    float Pitch() const { return pitch; }
    // Values at or below 0 (or not finite) are refused with a warning; the pitch stays.
    void SetPitch(float value);
    float Volume() const { return volume; }
    // Clamped to [0, 1]; a value that is not finite is refused with a warning.
    void SetVolume(float value);

    // volumeScale below 0 plays at gain 0. A volume scale, pitch or volume that is not usable
    // (not finite; pitch at or below 0) is reported as a warning and nothing plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    float pitch = 1.0f;
    float volume = 1.0f;

private:
    void Warn(const char* what, float value) const;
};

}  // namespace engine
