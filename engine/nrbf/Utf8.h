#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

// Strict UTF-8: no overlong forms, no surrogate code points, nothing above U+10FFFF.
class Utf8 {
public:
    // Decodes one code point from the front of bytes; returns its length, or 0 when the bytes
    // do not start with a complete, valid sequence.
    static std::size_t Decode(const std::uint8_t* bytes, std::size_t available, char32_t& codePoint);
    static bool IsValid(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
};

}  // namespace engine::nrbf
