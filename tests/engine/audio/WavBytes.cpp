/*
 * Turns a description of a WAV file into RIFF bytes and writes byte vectors to disk. The chunks go
 * into a body first, because the RIFF header in front must state the body's size. The helpers
 * append to the vector they are given, so the order of the calls is the layout of the file. Values
 * are written without checks, so a test gets exactly the broken header it asks for.
 */
#include "tests/engine/audio/WavBytes.h"

#include <fstream>

namespace engine::test {

namespace {

// Low byte first, as RIFF wants it: 22050 (0x5622) becomes 22 56. Bits above the sixteenth are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> WavBytes::Build() const {
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    if (extraChunkFirst) {
        PutTag(body, "LIST");
        Put32(body, 3);
        for (char c : {'a', 'b', 'c', '\0'}) {  // 3 bytes and the pad byte
            body.push_back(static_cast<std::uint8_t>(c));
        }
    }
    if (withFormat) {
        const bool extensible = formatTag == 0xFFFE;
        PutTag(body, "fmt ");
        // The long form is the basic 16 bytes, a 2-byte extension size and the extension's 22 (2 +
        // 4 + 2 + 14).
        Put32(body, extensible ? 40 : 16);
        Put16(body, formatTag);
        Put16(body, channels);
        Put32(body, sampleRate);
        const std::uint32_t align =
            blockAlign >= 0 ? static_cast<std::uint32_t>(blockAlign) : channels * bitsPerSample / 8u;
        Put32(body, sampleRate * align);
        Put16(body, align);
        Put16(body, bitsPerSample);
        if (extensible) {
            Put16(body, 22);
            Put16(body, bitsPerSample);
            Put32(body, 0);
            Put16(body, 1);  // PCM sub-format; the rest of the GUID follows
            body.resize(body.size() + 14, 0);
        }
    }
    if (withData) {
        PutTag(body, "data");
        Put32(body, static_cast<std::uint32_t>(samples.size()));
        for (std::uint8_t b : samples) {
            body.push_back(b);
        }
        // The pad byte keeps chunks at even offsets; the size written above leaves it out.
        if (samples.size() % 2 == 1) {
            body.push_back(0);
        }
    }
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    for (std::uint8_t b : body) {
        out.push_back(b);
    }
    return out;
}

void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
