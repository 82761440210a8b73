/*
 * Plays named clips on one shared source held by weak reference. Initialize must run first: it
 * sets the source and fills the clip table that Play looks up. Without a source or a loaded clip,
 * Play returns without a sound.
 */
#include "game/presentation/AudioManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Log.h"
#include "game/core/GameManager.h"

namespace stackfort {

engine::WeakRef<engine::AudioSource> AudioManager::audioSource;
std::map<AudioClipName, std::shared_ptr<const engine::AudioClip>> AudioManager::audioClips;

namespace {
// Each problem is said once, not on every sound.
bool warnedNoSource = false;
std::optional<int> lastWarnedSoundLevel;

float VolumeScale() {
    const int level = GameManager::Sound();
    if (level == 0 || level == 1) {
        return static_cast<float>(level);
    }
    // Only the last odd level is remembered: levels 2, 2 and 3 in a row give two warnings, not
    // three.
    if (lastWarnedSoundLevel != level) {
        lastWarnedSoundLevel = level;
        engine::Log::Warning("AudioManager: sound setting " + std::to_string(level) +
                             " is neither 0 nor 1; playing at volume " + (level < 0 ? "0" : "1"));
    }
    return level < 0 ? 0.0f : 1.0f;
}
}  // namespace

void AudioManager::LoadClips() {
    for (AudioClipName name : kAllAudioClipNames) {
        auto clip = engine::AudioClip::Read(AudioClipPath(name));
        if (clip) {
            audioClips[name] = std::move(*clip);
        } else {
            // Initialize does not empty the table first, so without this a clip from an earlier
            // load would go on playing after its file failed.
            audioClips.erase(name);
            engine::Log::Error("AudioManager: the " + std::string(AudioClipNameText(name)) + " sound (" +
                               std::string(AudioClipPath(name)) + ") stays silent: " + clip.GetError());
        }
    }
}

void AudioManager::Initialize(engine::AudioSource& source) {
    audioSource = &source;
    // A new source starts with fresh warnings, so a later problem is reported again.
    warnedNoSource = false;
    lastWarnedSoundLevel.reset();
    LoadClips();
}

void AudioManager::Play(AudioClipName name) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        if (!warnedNoSource) {
            warnedNoSource = true;
            engine::Log::Warning(
                "AudioManager: no audio source (no GameAudioSource in the scenes); sounds are not played");
        }
        return;
    }
    const auto found = audioClips.find(name);
    if (found == audioClips.end() || found->second == nullptr) {
        return;
    }
    source->PlayOneShot(*found->second, VolumeScale());
}

void AudioManager::ClearSound() {
    audioClips.clear();
    LoadClips();
}

void AudioManager::PitchIncrease(bool isStack) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        return;
    }
    const float highest = isStack ? kMaxStackPitch : kMaxPayPitch;
    // Ten paid steps of 0.05 go from 1 to 1.5. A pitch of 2 left by collecting drops straight to
    // 1.5 on the next paid step.
    source->SetPitch(std::clamp(source->Pitch() + kPitchStep, 1.0f, highest));
}

void AudioManager::PitchReset() {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetPitch(1.0f);
    }
}

}  // namespace stackfort
