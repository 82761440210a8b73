#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace engine::nrbf {

// Thrown inside the reader only; Reader::Read turns it into an Error.
struct FormatError {
    std::size_t offset;
    std::string message;
};

// A bounds-checked little-endian cursor over the stream.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    std::size_t Remaining() const { return bytes_.size() - at_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::uint8_t Peek(const char* what) const {
        Need(1, what);
        return bytes_[at_];
    }
    const std::uint8_t* Here() const { return bytes_.data() + at_; }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes_[at_++];
    }
    std::int32_t I32(const char* what) { return Fixed<std::int32_t>(what); }
    // An Int32 that counts something: negative counts are rejected.
    std::int32_t Count(const char* what);
    template <class T>
    T Fixed(const char* what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    // A LengthPrefixedString: 7-bit length of 1 to 5 bytes, then that many bytes of UTF-8.
    std::string String(const char* what);
    const std::uint8_t* Take(std::size_t count, const char* what);

    void Need(std::size_t count, const char* what) const {
        if (count > Remaining()) {
            FailShort(count, what);
        }
    }
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(std::size_t offset, const std::string& message) const;

private:
    [[noreturn]] void FailShort(std::size_t count, const char* what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace engine::nrbf
