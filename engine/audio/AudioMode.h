#pragma once

namespace engine {

// Device: OpenAL on the default device, falling back to silence when there is none.
// Silent: never touch a device (headless runs, tests).
enum class AudioMode { Device, Silent };

}  // namespace engine
