/*
 * Owns the process's one audio backend and chooses between a device and silence. Start shuts down
 * the old backend, tries the installed opener in Device mode and puts in a SilentBackend if
 * nothing was opened. Backend calls Start itself when there is no backend, which is the case
 * before the first use and again after a Shutdown.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentBackend.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {
// The constant exists only so that the reset is registered during static initialisation.
const bool backendResets = ProcessState::AddReset(&AudioSystem::Shutdown);
}  // namespace

std::unique_ptr<AudioBackend>& AudioSystem::Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

AudioSystem::DeviceOpener& AudioSystem::Opener() {
    static DeviceOpener opener;
    return opener;
}

void AudioSystem::SetDeviceOpener(DeviceOpener open) {
    Opener() = std::move(open);
}

void AudioSystem::Start(AudioMode mode) {
    Shutdown();
    std::unique_ptr<AudioBackend>& current = Current();
    if (mode == AudioMode::Device) {
        // This is the reason logged when no opener is installed; an opener can replace it through
        // the pointer.
        std::string error = "no sound device in this program";
        if (const DeviceOpener& open = Opener()) {
            current = open(&error);
        }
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
