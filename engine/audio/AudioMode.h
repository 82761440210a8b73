#pragma once

namespace engine {

// Device: the installed device backend (OpenAL on the default device in windowed runs),
// falling back to silence when there is none.
// Silent: never touch a device (headless runs, tests).
enum class AudioMode { Device, Silent };

}  // namespace engine
