/*
 * Parses a WAV file already in memory into an AudioClip, or throws a ResourceError that names the
 * file and the problem. Parse checks the 12-byte header, walks the chunks, passes 'fmt ' to
 * ReadFormat and notes where 'data' lies, then copies the samples out once both have been found.
 * The two may come in either order, and other chunks are skipped. The small read helpers do not
 * check bounds, so their callers first make sure that enough bytes are there.
 */
#include "engine/audio/WavReader.h"

#include <string_view>
#include <vector>

#include "engine/resources/ResourceError.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Puts the low byte first whatever the host's byte order: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift; left as a promoted int, a top byte of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A view into the buffer, not a copy, so it must not outlive the bytes.
std::string_view Tag(std::span<const std::uint8_t> bytes, std::size_t at) {
    return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

// A printable form of a chunk id for messages; binary garbage must not reach the log as is.
std::string Printable(std::string_view tag) {
    std::string out;
    for (char c : tag) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test, so they
        // become '?' as well.
        out += (c >= 32 && c < 127) ? c : '?';
    }
    return out;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

Format ReadFormat(std::span<const std::uint8_t> chunk, const std::string& file) {
    if (chunk.size() < 16) {
        throw ResourceError(file, {},
                            "'fmt ' chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 16");
    }
    Format f;
    f.tag = ReadU16(chunk, 0);
    f.channels = ReadU16(chunk, 2);
    f.sampleRate = ReadU32(chunk, 4);
    // Bytes 8 to 11 hold the average byte rate, which is not read.
    f.blockAlign = ReadU16(chunk, 12);
    f.bitsPerSample = ReadU16(chunk, 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID starts at byte 24; its first two bytes are the real format tag.
        if (chunk.size() < 26) {
            throw ResourceError(file, {}, "extensible 'fmt ' chunk is too short to name its sub-format");
        }
        // Overwriting the tag lets the PCM check below serve plain and extensible files alike.
        f.tag = ReadU16(chunk, 24);
    }
    if (f.tag != kFormatPcm) {
        throw ResourceError(file, {},
                            "unsupported sample format " + std::to_string(f.tag) + " (only PCM is read)");
    }
    if (f.channels == 0) {
        throw ResourceError(file, {}, "zero channels");
    }
    if (f.channels > 2) {
        throw ResourceError(file, {},
                            std::to_string(f.channels) + " channels (only mono and stereo are read)");
    }
    if (f.sampleRate == 0) {
        throw ResourceError(file, {}, "sample rate 0");
    }
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        throw ResourceError(file, {},
                            std::to_string(f.bitsPerSample) + " bits per sample (only 8 and 16 are read)");
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame. The checks above make this at least 1,
    // so a matching block align is never zero when Parse divides by it.
    const int expectedAlign = f.channels * f.bitsPerSample / 8;
    if (f.blockAlign != expectedAlign) {
        throw ResourceError(file, {},
                            "block align " + std::to_string(f.blockAlign) + " does not match " +
                                std::to_string(f.channels) + " channels of " +
                                std::to_string(f.bitsPerSample) + " bits");
    }
    return f;
}

}  // namespace

AudioClip WavReader::Parse(std::span<const std::uint8_t> bytes, const std::string& file, std::string name) {
    if (bytes.size() < 12) {
        throw ResourceError(file, {},
                            "too short for a RIFF/WAVE header (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (Tag(bytes, 0) != "RIFF" || Tag(bytes, 8) != "WAVE") {
        throw ResourceError(file, {}, "not a RIFF/WAVE file");
    }
    // The RIFF size may overstate the file (truncated download); the chunk checks below catch that.
    const std::size_t end = bytes.size();
    std::size_t at = 12;
    bool haveFormat = false;
    Format format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    // A chunk needs 8 bytes for its id and size; fewer left over at the end are ignored.
    while (at + 8 <= end) {
        const std::string_view id = Tag(bytes, at);
        const std::uint32_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within end, so the subtraction cannot wrap, whereas body +
        // size could where size_t has 32 bits.
        if (size > end - body) {
            throw ResourceError(file, {},
                                "chunk '" + Printable(id) + "' of " + std::to_string(size) +
                                    " bytes runs past the end of the file (truncated?)");
        }
        const auto chunk = bytes.subspan(body, size);
        if (id == "fmt ") {
            format = ReadFormat(chunk, file);
            haveFormat = true;
        } else if (id == "data") {
            // A later 'data' chunk replaces an earlier one, as a later 'fmt ' does.
            data = chunk;
            haveData = true;
        }
        // A 5-byte chunk moves on by 6. If the last pad byte is absent, this lands one past the
        // end and the loop simply stops.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        throw ResourceError(file, {}, "no 'fmt ' chunk");
    }
    if (!haveData) {
        throw ResourceError(file, {}, "no 'data' chunk");
    }
    // This waits until after the loop because 'data' may come before 'fmt '. With 4-byte frames,
    // 10 bytes leave a remainder of 2 and are refused, while an empty chunk passes and gives a
    // clip of no frames.
    if (data.size() % format.blockAlign != 0) {
        throw ResourceError(file, {},
                            "'data' chunk of " + std::to_string(data.size()) +
                                " bytes is not a whole number of " + std::to_string(format.blockAlign) +
                                "-byte frames (truncated?)");
    }
    return AudioClip(std::move(name), format.channels, static_cast<int>(format.sampleRate),
                     format.bitsPerSample, std::vector<std::uint8_t>(data.begin(), data.end()));
}

}  // namespace engine
