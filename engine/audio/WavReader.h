#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Parses a RIFF/WAVE file held in memory. Accepts uncompressed PCM (format 1, or the
// extensible format with a PCM sub-format), 8 or 16 bits, one or two channels. Anything else
// throws ResourceError with `file` and the problem; chunks it does not need are skipped.
class WavReader {
public:
    static AudioClip Parse(std::span<const std::uint8_t> bytes, const std::string& file, std::string name);
};

}  // namespace engine
