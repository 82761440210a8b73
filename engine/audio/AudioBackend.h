#pragma once
#include <string_view>

namespace engine {

class AudioClip;

// Where sounds go: a real device or the silent recorder. Gain is linear (1 = as recorded);
// pitch scales playback speed (1 = as recorded, 2 = an octave up), always above 0.
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Starts `clip` once; it overlaps whatever is already playing. `time` is the caller's clock
    // (seconds since its world started), kept only for records.
    virtual void PlayOneShot(const AudioClip& clip, float gain, float pitch, double time) = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine
