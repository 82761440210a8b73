/*
 * Decodes, checks and writes UTF-8 without keeping any state. Decode holds the rules for what is
 * well formed, and IsValid walks a text by the lengths it returns, handling ASCII itself for
 * speed. Append goes the other way, from a code point to bytes.
 */
#include "engine/nrbf/Utf8.h"

#include <cstring>

namespace engine::nrbf {

// Returns the number of bytes used, or 0 for empty, truncated or malformed input. On 0, codePoint
// may already hold a partial value, so check the result first. Example: E2 82 AC starts as 0x2,
// becomes 0x82, then 0x20AC, and returns 3.
std::size_t Utf8::Decode(const std::uint8_t* bytes, std::size_t available, char32_t& codePoint) {
    if (available == 0) {
        return 0;
    }
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        // A continuation byte in lead position (0x80 to 0xBF) or a lead of 0xF8 and above ends up
        // here.
        return 0;
    }
    if (available < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
    // past 0x10FFFF are refused too.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool Utf8::IsValid(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        // Names are long and ASCII: skip 32 such bytes at a time.
        if (at + 32 <= text.size()) {
            std::uint64_t words[4];
            std::memcpy(words, bytes + at, sizeof words);
            // A set top bit in any byte marks non-ASCII, whatever the byte order. Such a block
            // falls through to single steps.
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                at += 32;
                continue;
            }
        }
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = Decode(bytes + at, text.size() - at, codePoint);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// Expects a code point that Decode would accept, as it does no checking. Example: 0xE9 becomes C3
// A9.
void Utf8::Append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace engine::nrbf
