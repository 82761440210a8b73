#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMode.h"

namespace engine {

class SilentBackend;

// The process's one sound output. Start picks the backend; without a Start the first use
// starts in Device mode. Device mode opens the device backend installed by the side of the
// program that has one (the windowed runner installs OpenAL); falling back to silence, for want
// of one or when it cannot open, is said once in the log, per Start. Main thread only.
class AudioSystem {
public:
    // A device backend, or null with `error` set when none can be had.
    using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(std::string* error)>;

    // Used by every later Start in Device mode; an empty opener leaves none.
    static void SetDeviceOpener(DeviceOpener open);
    // Replaces the current backend (stopping its sounds).
    static void Start(AudioMode mode);
    static void Shutdown();
    static AudioBackend& Backend();
    // The recorder when the silent backend is in use, else null.
    static SilentBackend* Silent();
    static bool IsSilent() { return Silent() != nullptr; }

private:
    static std::unique_ptr<AudioBackend>& Current();
    static DeviceOpener& Opener();
};

}  // namespace engine
