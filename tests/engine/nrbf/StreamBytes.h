/*
 * Assembles NRBF streams byte by byte so that tests can state exact input for the reader or exact
 * output for the writer. Small appenders put numbers and texts at the end of one growing buffer,
 * and the record helpers are chains of those. Each returns the object itself, so calls follow one
 * another in stream order. Nothing checks that the result makes sense, which lets a test leave
 * records out, repeat them or give them false counts.
 */
#pragma once

#include "engine/nrbf/Enumerations.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::nrbf::test {

// The library name that the test streams give their classes.
inline constexpr const char* kLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Builds streams record by record, for tests that need bytes no serializer would write.
class StreamBytes {
public:
    // Writes 17 bytes: the record type, the root id, a header id of -1 and version 1.0.
    StreamBytes& Header(std::int32_t rootId = 1) {
        return Record(RecordType::SerializedStreamHeader).I32(rootId).I32(-1).I32(1).I32(0);
    }
    StreamBytes& Record(RecordType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBytes& Type(BinaryType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBytes& Type(PrimitiveType type) { return U8(static_cast<std::uint8_t>(type)); }
    StreamBytes& U8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    StreamBytes& I32(std::int32_t value) { return Fixed(value); }
    // Copies the value's bytes as they lie in memory, which matches the format's little-endian
    // numbers on a little-endian host. memcpy avoids a misaligned write into the buffer.
    template <class T>
    StreamBytes& Fixed(T value) {
        const std::size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
        return *this;
    }
    // A LengthPrefixedString.
    StreamBytes& Str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits per byte, lowest first, with the top bit set while more follow. A length of
        // 300 gives 0xAC and then 0x02; anything below 128 skips the loop and takes one byte.
        while (length >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    StreamBytes& Raw(std::initializer_list<std::uint8_t> raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    StreamBytes& Library(std::int32_t id, std::string_view name) {
        return Record(RecordType::BinaryLibrary).I32(id).Str(name);
    }
    StreamBytes& String(std::int32_t id, std::string_view text) {
        return Record(RecordType::BinaryObjectString).I32(id).Str(text);
    }
    StreamBytes& Reference(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }
    StreamBytes& Null() { return Record(RecordType::ObjectNull); }
    StreamBytes& End() { return Record(RecordType::MessageEnd); }
    // The start of a ClassWithMembersAndTypes whose members are all of one binary type
    // without additional information (String, Object, ObjectArray, StringArray).
    StreamBytes& SimpleClass(std::int32_t id, std::string_view name,
                             std::initializer_list<std::string_view> members, BinaryType type,
                             std::int32_t libraryId) {
        Record(RecordType::ClassWithMembersAndTypes)
            .I32(id)
            .Str(name)
            .I32(static_cast<std::int32_t>(members.size()));
        // The record lists the names first and then the types, so the members need two passes.
        for (auto member : members) {
            Str(member);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            Type(type);
        }
        // The library id closes the record, and the caller appends the member values next.
        return I32(libraryId);
    }

    // Public so that tests can pass the buffer to the reader or compare it with the writer's
    // output.
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine::nrbf::test
