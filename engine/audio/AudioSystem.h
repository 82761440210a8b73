#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMode.h"

namespace engine {

class SilentBackend;

// The process's one sound output. Start picks the backend; without a Start the first use
// starts in Device mode. Falling back to silence is said once in the log, per Start.
// Main thread only.
class AudioSystem {
public:
    // Replaces the current backend (stopping its sounds).
    static void Start(AudioMode mode);
    static void Shutdown();
    static AudioBackend& Backend();
    // The recorder when the silent backend is in use, else null.
    static SilentBackend* Silent();
    static bool IsSilent() { return Silent() != nullptr; }

private:
    static std::unique_ptr<AudioBackend>& Current();
};

}  // namespace engine
