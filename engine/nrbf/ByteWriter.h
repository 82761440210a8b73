#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// Appends little-endian fields to a byte buffer. The buffer grows in large steps and is cut
// to the written size by Finish, so that each field costs a copy rather than a resize.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out), _size(out.size()) {}

    void U8(std::uint8_t value) {
        Ensure(1);
        _out[_size++] = value;
    }
    void I32(std::int32_t value) { Fixed(value); }
    template <class T>
    void Fixed(T value) {
        Ensure(sizeof(T));
        std::memcpy(_out.data() + _size, &value, sizeof(T));
        _size += sizeof(T);
    }
    // A LengthPrefixedString: the byte length in 7-bit groups, then the bytes.
    void String(std::string_view text);
    void Bytes(const void* data, std::size_t count);
    // Room for count more bytes, so that a run of fields needs one check.
    void Ensure(std::size_t count) {
        if (_size + count > _out.size()) {
            Grow(count);
        }
    }
    void Finish() { _out.resize(_size); }

private:
    void Grow(std::size_t count);

    std::vector<std::uint8_t>& _out;
    std::size_t _size;
};

}  // namespace engine::nrbf
