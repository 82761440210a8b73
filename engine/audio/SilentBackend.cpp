#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void SilentBackend::PlayOneShot(const AudioClip& clip, float gain, float pitch, double time) {
    played_.push_back(OneShot{clip.Name(), gain, pitch, time});
}

}  // namespace engine
