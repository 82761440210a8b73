#include "engine/audio/AudioSystem.h"

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/services/Log.h"

namespace engine {

std::unique_ptr<AudioBackend>& AudioSystem::Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

void AudioSystem::Start(AudioMode mode) {
    Shutdown();
    std::unique_ptr<AudioBackend>& current = Current();
    if (mode == AudioMode::Device) {
        std::string error;
        current = OpenAlBackend::Open(&error);
        if (current == nullptr) {
            Log::Info("sound: " + error + "; playing silently");
        }
    } else {
        Log::Info("sound: silent mode, nothing is played");
    }
    if (current == nullptr) {
        current = std::make_unique<SilentBackend>();
    }
}

void AudioSystem::Shutdown() {
    std::unique_ptr<AudioBackend>& current = Current();
    if (current != nullptr) {
        current->StopAll();
        current.reset();
    }
}

AudioBackend& AudioSystem::Backend() {
    if (Current() == nullptr) {
        Start(AudioMode::Device);
    }
    return *Current();
}

SilentBackend* AudioSystem::Silent() {
    return dynamic_cast<SilentBackend*>(Current().get());
}

}  // namespace engine
