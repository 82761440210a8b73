/*
 * Checks a source's sound settings and hands one-shots to the current audio backend. The setters
 * refuse or clamp bad values, but pitch and volume are public fields that can change without them,
 * so PlayOneShot checks both again. It then works out one gain, raises tiny pitches and adds the
 * world's clock time before calling the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("pitch", &AudioSource::pitch);
    t.Field("volume", &AudioSource::volume);
}

void AudioSource::Warn(const char* what, float value) const {
    Log::Warning("AudioSource on \"" + Object().Name() + "\": " + what + " " + std::to_string(value) +
                 " refused");
}

void AudioSource::SetPitch(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        Warn("pitch", value);
        return;
    }
    pitch = value;
}

void AudioSource::SetVolume(float value) {
    if (!std::isfinite(value)) {
        Warn("volume", value);
        return;
    }
    volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!std::isfinite(volumeScale)) {
        Warn("volume scale", volumeScale);
        return;
    }
    // Authored fields are not checked on load, so a bad one is reported here, where it is used.
    if (!std::isfinite(pitch) || pitch <= 0.0f) {
        Warn("pitch", pitch);
        return;
    }
    if (!std::isfinite(volume)) {
        Warn("volume", volume);
        return;
    }
    // Only the source's own volume is capped at 1: volume 0.5 with scale 3 gives gain 1.5, while
    // scale -1 gives 0.
    const float gain = std::clamp(volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f);
    const float safePitch = std::max(pitch, kMinPitch);
    const World* world = Object().GetWorld();
    // An object outside a world has no clock, so its sounds are stamped 0.
    const double time = world != nullptr ? world->GetClock().TimeSinceStart() : 0.0;
    AudioSystem::Backend().PlayOneShot(clip, gain, safePitch, time);
}

}  // namespace engine
