#include "engine/nrbf/ByteWriter.h"

#include <algorithm>

namespace engine::nrbf {

void ByteWriter::Grow(std::size_t count) {
    _out.resize(std::max({_out.size() * 2, _size + count, std::max(_out.capacity(), std::size_t{4096})}));
}

void ByteWriter::String(std::string_view text) {
    Ensure(5 + text.size());
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        _out[_size++] = static_cast<std::uint8_t>(length | 0x80);
        length >>= 7;
    }
    _out[_size++] = static_cast<std::uint8_t>(length);
    if (!text.empty()) {
        std::memcpy(_out.data() + _size, text.data(), text.size());
        _size += text.size();
    }
}

void ByteWriter::Bytes(const void* data, std::size_t count) {
    if (count == 0) {
        return;
    }
    Ensure(count);
    std::memcpy(_out.data() + _size, data, count);
    _size += count;
}

}  // namespace engine::nrbf
