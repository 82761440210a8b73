/*
 * Reads fields from the stream in order, moving at_ past each one. Every failure is thrown as a
 * FormatError carrying an offset: the current position for Fail, or the start of the field for
 * FailAt.
 */
#include "engine/nrbf/ByteReader.h"

#include "engine/nrbf/Utf8.h"

#include <bit>

namespace engine::nrbf {

// Fixed copies the stream's bytes straight into the value, which is right only when both use the
// same byte order.
static_assert(std::endian::native == std::endian::little, "the stream is little-endian, as is every target");

void ByteReader::FailShort(std::size_t count, const char* what) const {
    Fail(std::string("the stream ends inside ") + what + " (" + std::to_string(count) + " bytes needed, " +
         std::to_string(Remaining()) + " left)");
}

void ByteReader::Fail(const std::string& message) const {
    throw FormatError{at_, message};
}

void ByteReader::FailAt(std::size_t offset, const std::string& message) const {
    throw FormatError{offset, message};
}

std::int32_t ByteReader::Count(const char* what) {
    // Remembered because I32 moves on; the error should point at the count itself.
    const std::size_t start = at_;
    const std::int32_t count = I32(what);
    if (count < 0) {
        FailAt(start, std::string(what) + " is negative (" + std::to_string(count) + ")");
    }
    return count;
}

// Returns a pointer into the stream rather than a copy, so it is valid only as long as the
// underlying bytes are.
const std::uint8_t* ByteReader::Take(std::size_t count, const char* what) {
    Need(count, what);
    const std::uint8_t* start = bytes_.data() + at_;
    at_ += count;
    return start;
}

std::string ByteReader::String(const char* what) {
    const std::size_t start = at_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t part = U8(what);
        if (i == 4) {
            // Only 31 bits of length exist: the fifth byte holds the top 3.
            if (part > 0x07) {
                FailAt(start, std::string("the length of ") + what + " does not fit 31 bits");
            }
            length |= static_cast<std::uint32_t>(part) << 28;
            break;
        }
        // Low groups come first: the bytes AC 02 give 0x2C + (2 << 7) = 300.
        length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
        if ((part & 0x80) == 0) {
            break;
        }
    }
    // Checked before the string is allocated, so a huge false length costs nothing.
    if (length > Remaining()) {
        FailAt(start, std::string("the length of ") + what + " (" + std::to_string(length) +
                          " bytes) exceeds the rest of the stream (" + std::to_string(Remaining()) +
                          " bytes)");
    }
    const auto* bytes = Take(length, what);
    std::string text(reinterpret_cast<const char*>(bytes), length);
    if (!Utf8::IsValid(text)) {
        FailAt(start, std::string(what) + " is not valid UTF-8");
    }
    return text;
}

}  // namespace engine::nrbf
