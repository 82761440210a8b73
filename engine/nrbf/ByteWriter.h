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
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out), size_(out.size()) {}

    void U8(std::uint8_t value) {
        Ensure(1);
        out_[size_++] = value;
    }
    void I32(std::int32_t value) { Fixed(value); }
    template <class T>
    void Fixed(T value) {
        Ensure(sizeof(T));
        std::memcpy(out_.data() + size_, &value, sizeof(T));
        size_ += sizeof(T);
    }
    // A LengthPrefixedString: the byte length in 7-bit groups, then the bytes.
    void String(std::string_view text);
    void Bytes(const void* data, std::size_t count);
    // Room for count more bytes, so that a run of fields needs one check.
    void Ensure(std::size_t count) {
        if (size_ + count > out_.size()) {
            Grow(count);
        }
    }
    void Finish() { out_.resize(size_); }

private:
    void Grow(std::size_t count);

    std::vector<std::uint8_t>& out_;
    std::size_t size_;
};

}  // namespace engine::nrbf
