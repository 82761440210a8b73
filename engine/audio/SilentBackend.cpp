/*
 * Notes each one-shot with a copy of the clip's name, so the record stays readable after the clip
 * is gone.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecentRecord.h"

namespace engine {

void SilentBackend::PlayOneShot(const AudioClip& clip, float gain, float pitch, double time) {
    RecentRecord::Append(played_, OneShot{clip.Name(), gain, pitch, time});
}

}  // namespace engine
