/*
 * Hands the AudioSource type to the shared registry and has the haptic patterns publish their own
 * names.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HapticPattern.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void AudioTypes::Register() {
    TypeRegistry::Instance().Register<AudioSource>();
    RegisterHapticPatternNames();
}

}  // namespace engine
