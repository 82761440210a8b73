#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

// Builds WAV files in memory, field by field, so tests can break any one of them.
struct WavBytes {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;
    std::int32_t blockAlign = -1;  // -1: the right value for channels and bits
    std::vector<std::uint8_t> samples = {1, 2, 3, 4};
    bool withFormat = true;
    bool withData = true;
    bool extraChunkFirst = false;  // an odd-sized chunk before 'fmt ', to exercise padding

    std::vector<std::uint8_t> Build() const;
};

void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes);

}  // namespace engine::test
