/*
 * Appends fields at size_, while out_ is kept larger than what is written; Finish must be called
 * last to cut off the spare bytes.
 */
#include "engine/nrbf/ByteWriter.h"

#include <algorithm>

namespace engine::nrbf {

void ByteWriter::Grow(std::size_t count) {
    // At least doubles, and uses capacity already reserved: an empty buffer starts at 4096 bytes.
    out_.resize(std::max({out_.size() * 2, size_ + count, std::max(out_.capacity(), std::size_t{4096})}));
}

void ByteWriter::String(std::string_view text) {
    // A 32-bit length takes at most 5 bytes.
    Ensure(5 + text.size());
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out_[size_++] = static_cast<std::uint8_t>(length | 0x80);
        length >>= 7;
    }
    out_[size_++] = static_cast<std::uint8_t>(length);
    if (!text.empty()) {
        std::memcpy(out_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
}

void ByteWriter::Bytes(const void* data, std::size_t count) {
    if (count == 0) {
        return;
    }
    Ensure(count);
    std::memcpy(out_.data() + size_, data, count);
    size_ += count;
}

}  // namespace engine::nrbf
