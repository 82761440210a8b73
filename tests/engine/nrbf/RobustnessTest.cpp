// Damaged and hostile streams: every one must come back as an Error with an offset, never a
// crash, a hang or an unbounded allocation. Run under the sanitizers too.
#include "StreamBytes.h"

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace engine::nrbf::test {
namespace {

// Returns a value, so it can only use EXPECT, as ASSERT needs a void function. A missing seed is
// recorded as a failure and comes back as an empty vector.
std::vector<std::uint8_t> CorpusFile(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(STACKFORT_SOURCE_DIR) / "tests/fuzz/corpus/nrbf" / name;
    // Binary mode keeps the platform from translating line ends, which would alter the seed.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing seed file " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, EveryTruncationIsAnErrorWithinTheBytesGiven) {
    const auto bytes = CorpusFile(GetParam());
    // The whole seed must be readable first, or the failures of its shorter forms would prove
    // nothing. As bytes after the MessageEnd record are refused by default, a seed that passes
    // also ends exactly there, and every shorter prefix lacks something.
    ASSERT_TRUE(Reader::Read(bytes).Ok());
    // Runs from the empty stream to one byte short of the full seed.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const auto result = Reader::Read(std::span(bytes.data(), length));
        ASSERT_FALSE(result.Ok()) << "a stream cut to " << length << " bytes was accepted";
        ASSERT_TRUE(result.GetError().offset.has_value());
        // An offset equal to the length is allowed: it points at the end of the input, where the
        // next byte was wanted.
        ASSERT_LE(*result.GetError().offset, length);
    }
}

TEST_P(CorpusTest, FlippedBytesAreRejectedOrReadAsAGraphThatRewritesStably) {
    // A modifiable copy, because each round changes one byte in place instead of copying the seed.
    auto bytes = CorpusFile(GetParam());
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all bits. A byte 0x05 becomes 0x04,
        // 0x85 and 0xFA in turn, which covers small steps in a count or type as well as sign and
        // continuation bits.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            bytes[at] ^= mask;
            const auto document = Reader::Read(bytes);
            // Either outcome is fine, since a flipped byte may fall inside a text or a number and
            // leave a well-formed stream.
            if (document.Ok()) {
                // Whatever is accepted must be writable and read back to the same bytes.
                const auto written = Writer::Write(*document);
                ASSERT_TRUE(written.Ok()) << "byte " << at << ": " << written.GetError().ToString();
                const auto again = Reader::Read(*written);
                ASSERT_TRUE(again.Ok()) << "byte " << at << ": " << again.GetError().ToString();
                const auto rewritten = Writer::Write(*again);
                ASSERT_TRUE(rewritten.Ok());
                // Compares two outputs of the writer, not the output with the changed input. The
                // input may use ids or encodings that the writer would not choose, but writing a
                // second time must change nothing.
                ASSERT_EQ(*rewritten, *written) << "byte " << at;
            } else {
                ASSERT_FALSE(document.GetError().message.empty());
            }
            // The same XOR restores the byte, so each round differs from the seed in one byte
            // only. A failed ASSERT leaves the function before this, which does no harm because
            // the buffer is local.
            bytes[at] ^= mask;
        }
    }
}

// Test names cannot contain a dot, so the extension is cut off and default.bin runs as default.
INSTANTIATE_TEST_SUITE_P(Seeds, CorpusTest,
                         ::testing::Values("default.bin", "legacy.bin", "zoo.bin", "spare.bin"),
                         [](const auto& param) { return param.param.substr(0, param.param.find('.')); });

struct HostileCase {
    std::string name;
    // Appends the damaged stream to an empty StreamBytes.
    std::function<void(StreamBytes&)> build;
    // A part of the error message, not the whole, so the case does not depend on the text around
    // it.
    std::string expected;
};

// A class "Box" (id 1) with one member "item" of the given binary type, whose value follows.
void Box(StreamBytes& s, BinaryType type, std::initializer_list<std::uint8_t> info = {}) {
    // The header's default root id of 1 matches the id given to the class below, and library id 2
    // is the one the class record ends with.
    s.Header().Library(2, kLibrary);
    // Extra type information stands between the member's type and the library id, where the reader
    // looks for it. The record ends just before the member's value, so whatever a case appends
    // next is read as that value.
    s.Record(RecordType::ClassWithMembersAndTypes)
        .I32(1)
        .Str("Box")
        .I32(1)
        .Str("item")
        .Type(type)
        .Raw(info)
        .I32(2);
}

std::vector<HostileCase> HostileCases() {
    // The extra type information is passed as raw bytes, so the enumerator is converted once here.
    const auto int32 = static_cast<std::uint8_t>(PrimitiveType::Int32);
    return {
        {"PrimitiveArrayLongerThanTheStream",
         [](StreamBytes& s) {
             // The length claims 2147483647 elements of four bytes, over 8 GB, while a single byte
             // follows. The claim has to be held against the bytes left before memory is set aside
             // for it.
             s.Header()
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(1)
                 .I32(0x7FFFFFFF)
                 .Type(PrimitiveType::Int32)
                 .End();
         },
         "does not fit in the rest of the stream"},
        {"NullRunsBeyondTheValueLimit",
         [](StreamBytes& s) {
             // A run of nulls needs only a few bytes for any count, so the rest of the stream sets
             // no bound on this array. The run matches the array length exactly, which leaves the
             // limit on values as the only thing to stop it.
             s.Header().Record(RecordType::ArraySingleObject).I32(1).I32(0x7FFFFFFF);
             s.Record(RecordType::ObjectNullMultiple).I32(0x7FFFFFFF).End();
         },
         "values, the most a stream may hold"},
        {"NullRunOverrunsTheArray",
         [](StreamBytes& s) {
             // The array has two slots and the run claims three.
             s.Header()
                 .Record(RecordType::ArraySingleObject)
                 .I32(1)
                 .I32(2)
                 .Record(RecordType::ObjectNullMultiple)
                 .I32(3)
                 .End();
         },
         "overruns the array"},
        {"EmptyNullRun",
         [](StreamBytes& s) {
             // A run of zero nulls fills no slot, so a reader that accepted it would take in
             // records without getting further through the array.
             s.Header()
                 .Record(RecordType::ArraySingleObject)
                 .I32(1)
                 .I32(2)
                 .Record(RecordType::ObjectNullMultiple256)
                 .U8(0)
                 .End();
         },
         "an empty run of nulls"},
        {"MemberCountBeyondTheStream",
         [](StreamBytes& s) {
             // Each member needs at least the length byte of its name, so a count above the bytes
             // left cannot be true.
             s.Header()
                 .Record(RecordType::SystemClassWithMembersAndTypes)
                 .I32(1)
                 .Str("X")
                 .I32(0x7FFFFFFF)
                 .End();
         },
         "more than the rest of the stream can hold"},
        {"NegativeMemberCount",
         [](StreamBytes& s) {
             s.Header().Record(RecordType::SystemClassWithMembersAndTypes).I32(1).Str("X").I32(-1).End();
         },
         "a member count is negative"},
        {"NegativeArrayLength",
         [](StreamBytes& s) { s.Header().Record(RecordType::ArraySingleString).I32(1).I32(-5).End(); },
         "an array length is negative"},
        {"StringLengthBeyondTheStream",
         [](StreamBytes& s) {
             // Each length byte carries seven bits, lowest first. Four times 0xFF gives 28 ones
             // and 0x07 adds three, making 0x7FFFFFFF, the largest length that fits 31 bits, so it
             // is refused for the missing text and not for its form.
             s.Header()
                 .Record(RecordType::BinaryObjectString)
                 .I32(1)
                 .Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07})
                 .End();
         },
         "exceeds the rest of the stream"},
        {"StringLengthOver31Bits",
         [](StreamBytes& s) {
             // One bit more than the case above: 0x0F adds four ones to the 28 and makes a 32-bit
             // length.
             s.Header()
                 .Record(RecordType::BinaryObjectString)
                 .I32(1)
                 .Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})
                 .End();
         },
         "does not fit 31 bits"},
        {"StringNotUtf8",
         [](StreamBytes& s) {
             // The length of 2 is right, but 0xC0 0xAF spells a slash in two bytes, and UTF-8
             // forbids forms longer than needed.
             s.Header().Record(RecordType::BinaryObjectString).I32(1).Raw({0x02, 0xC0, 0xAF}).End();
         },
         "not valid UTF-8"},
        {"AbsurdRank",
         [](StreamBytes& s) { s.Header().Record(RecordType::BinaryArray).I32(1).U8(2).I32(1000).End(); },
         "cannot have rank 1000"},
        {"LengthsWhoseProductOverflows",
         [](StreamBytes& s) {
             // Rank 3 with each length at 2147483647. The product is close to 2 to the power of
             // 93, past 64 bits, so the limit has to be checked without letting the multiplication
             // wrap to a small number.
             s.Header()
                 .Record(RecordType::BinaryArray)
                 .I32(1)
                 .U8(2)
                 .I32(3)
                 .I32(0x7FFFFFFF)
                 .I32(0x7FFFFFFF)
                 .I32(0x7FFFFFFF);
             s.Type(BinaryType::Object).End();
         },
         "an array of more than"},
        {"UnknownArrayShape",
         [](StreamBytes& s) {
             // Rank, length and element type are acceptable, so only the shape byte can be the
             // cause.
             s.Header()
                 .Record(RecordType::BinaryArray)
                 .I32(1)
                 .U8(9)
                 .I32(1)
                 .I32(0)
                 .Type(BinaryType::Object)
                 .End();
         },
         "unknown array shape 0x09"},
        {"NestingBeyondTheDepthLimit",
         [](StreamBytes& s) {
             s.Header().Library(2, kLibrary);
             // Each object has one Object member whose value is the next class record, so the
             // nesting grows by one per turn. Ids count up from 1 to avoid a duplicate id error
             // first; the second object shares id 2 with the library, and the expected message
             // shows that the two do not clash.
             for (int level = 0; level < 1000; ++level) {
                 s.Record(RecordType::ClassWithMembersAndTypes).I32(level + 1).Str("Deep").I32(1).Str("next");
                 s.Type(BinaryType::Object).I32(2);
             }
         },
         "objects nest deeper than 64 levels"},
        {"ReferenceToAMissingObject",
         [](StreamBytes& s) {
             // Objects may be defined after a reference to them, so a missing target shows only
             // once the stream has been read to its end.
             Box(s, BinaryType::Object);
             s.Reference(9).End();
         },
         "refers to object id 9, which the stream never defines"},
        {"ObjectIdDefinedTwice",
         [](StreamBytes& s) {
             // The class takes id 1, and the string inside it then claims the same id while the
             // class is still being read.
             Box(s, BinaryType::Object);
             s.String(1, "again").End();
         },
         "object id 1 is defined twice"},
        {"ObjectIdZero", [](StreamBytes& s) { s.Header(0).String(0, "zero").End(); },
         "object id 0 is not a valid id"},
        {"LibraryDefinedTwice",
         [](StreamBytes& s) { s.Header().Library(2, "a").Library(2, "b").String(1, "x").End(); },
         "library id 2 is defined twice"},
        {"UndefinedLibrary",
         [](StreamBytes& s) { s.Header().SimpleClass(1, "X", {"a"}, BinaryType::Object, 7).Null().End(); },
         "library id 7 is used before any BinaryLibrary record defines it"},
        {"ClassWithIdWithoutMetadata",
         [](StreamBytes& s) { s.Header().Record(RecordType::ClassWithId).I32(1).I32(5).End(); },
         "refers to metadata id 5, which no earlier class record defines"},
        {"ClassWithIdNamingAString",
         [](StreamBytes& s) {
             // Id 5 exists by now but belongs to a string, which has no member list for the new
             // object to reuse.
             s.Header().String(5, "x").Record(RecordType::ClassWithId).I32(1).I32(5).End();
         },
         "which no earlier class record defines"},
        {"ClassWithIdNamingItself",
         [](StreamBytes& s) { s.Header().Record(RecordType::ClassWithId).I32(1).I32(1).End(); },
         "which no earlier class record defines"},
        {"StringMemberReferringToAnArray",
         [](StreamBytes& s) {
             // The reference comes before the array it names, so its type can be checked only
             // after object 3 has been read. The array is empty, to keep its elements out of the
             // matter.
             Box(s, BinaryType::String);
             s.Reference(3)
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(3)
                 .I32(0)
                 .Type(PrimitiveType::Int32)
                 .End();
         },
         "holds an array of Int32 where the type String is expected"},
        {"PrimitiveArrayOfAnotherType",
         [int32](StreamBytes& s) {
             // Both sides are primitive arrays; only the element type differs, Int32 as declared
             // and Single as stored.
             Box(s, BinaryType::PrimitiveArray, {int32});
             s.Reference(3)
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(3)
                 .I32(0)
                 .Type(PrimitiveType::Single)
                 .End();
         },
         "where the type Int32[] is expected"},
        {"InlineStringInAClassMember",
         [](StreamBytes& s) {
             // The raw bytes are the declared class: a name of length 1, then library id 2 as four
             // little-endian bytes. The string is written in place, so the mismatch is visible at
             // once, without following a reference.
             Box(s, BinaryType::Class, {0x01, 'V', 0x02, 0x00, 0x00, 0x00});
             s.String(3, "x").End();
         },
         "holds a string where the type class V is expected"},
        {"NullRunInAClassMember",
         [](StreamBytes& s) {
             // A run stands for several array slots, and a class member has room for one value.
             Box(s, BinaryType::Object);
             s.Record(RecordType::ObjectNullMultiple256).U8(2).End();
         },
         "outside an array"},
        {"BoxedPrimitiveInAStringMember",
         [](StreamBytes& s) {
             // A boxed primitive is legal in an Object member, so the declared type String is what
             // makes this an error.
             Box(s, BinaryType::String);
             s.Record(RecordType::MemberPrimitiveTyped).Type(PrimitiveType::Int32).I32(1).End();
         },
         "a boxed primitive where member item of Box expects the type String"},
        {"MessageEndInsideAnObject",
         [](StreamBytes& s) {
             Box(s, BinaryType::Object);
             s.End();
         },
         "a MessageEnd record where member item of Box expects a value"},
        {"NullBetweenObjects", [](StreamBytes& s) { s.Header().String(1, "x").Null().End(); },
         "an ObjectNull record cannot stand between objects"},
        {"ReferenceBetweenObjects", [](StreamBytes& s) { s.Header().String(1, "x").Reference(1).End(); },
         "a MemberReference record cannot stand between objects"},
        {"SecondHeader", [](StreamBytes& s) { s.Header().String(1, "x").Header().End(); },
         "a SerializedStreamHeader record cannot stand between objects"},
        {"UnknownRecordType", [](StreamBytes& s) { s.Header().U8(0x55).End(); },
         "a record of unknown type 0x55"},
        {"NoHeader", [](StreamBytes& s) { s.String(1, "x").End(); },
         "does not start with a SerializedStreamHeader record"},
        {"UnsupportedVersion",
         [](StreamBytes& s) {
             // Written by hand because Header() fixes the version at 1.0; the last two numbers
             // here are 2 and 0.
             s.Record(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0).String(1, "x").End();
         },
         "unsupported format version 2.0"},
        {"NoMessageEnd", [](StreamBytes& s) { s.Header().String(1, "x"); },
         "the stream ends before its MessageEnd record"},
        {"BytesAfterMessageEnd", [](StreamBytes& s) { s.Header().String(1, "x").End().U8(0); },
         "1 bytes follow the MessageEnd record"},
        {"RootNeverDefined", [](StreamBytes& s) { s.Header(7).String(1, "x").End(); },
         "the root object id 7 names no object of the stream"},
        {"BooleanOtherThanZeroOrOne",
         [](StreamBytes& s) {
             // One element with the byte 2, in a type that knows only 0 and 1.
             s.Header()
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(1)
                 .I32(1)
                 .Type(PrimitiveType::Boolean)
                 .U8(2)
                 .End();
         },
         "a Boolean holds 0x02, neither 0 nor 1"},
        {"DecimalThatIsNoNumber",
         [](StreamBytes& s) {
             // Decimals are stored as text, and an exponent is not part of the accepted form.
             s.Header()
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(1)
                 .I32(1)
                 .Type(PrimitiveType::Decimal)
                 .Str("1e5")
                 .End();
         },
         "\"1e5\" is not a decimal number"},
        {"SingleCharOutsideTheBmp",
         [](StreamBytes& s) {
             // These four bytes are valid UTF-8 for U+1F600, but a Char holds one 16-bit unit and
             // this character needs two.
             Box(s, BinaryType::Object);
             s.Record(RecordType::MemberPrimitiveTyped)
                 .Type(PrimitiveType::Char)
                 .Raw({0xF0, 0x9F, 0x98, 0x80})
                 .End();
         },
         "outside the Basic Multilingual Plane"},
        {"OverlongChar",
         [](StreamBytes& s) {
             // 0xC0 0x80 spells U+0000 in two bytes where one is enough, so it is refused although
             // the value itself would fit.
             s.Header()
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(1)
                 .I32(1)
                 .Type(PrimitiveType::Char)
                 .Raw({0xC0, 0x80})
                 .End();
         },
         "a Char is not valid UTF-8"},
        {"UnknownBinaryType",
         [](StreamBytes& s) {
             s.Header()
                 .Record(RecordType::SystemClassWithMembersAndTypes)
                 .I32(1)
                 .Str("X")
                 .I32(1)
                 .Str("a")
                 .U8(9)
                 .End();
         },
         "member a has the unknown binary type 0x09"},
        {"UnusedPrimitiveType",
         [](StreamBytes& s) {
             // The declaration alone is at fault, so no value follows it.
             Box(s, BinaryType::Primitive, {0x04});
             s.End();
         },
         "0x04 is not a primitive type a value can have"},
        {"StringAsPrimitiveType",
         [](StreamBytes& s) {
             // String has an enumerator but cannot be the type of a primitive value. The length is
             // 0, which shows that the type is checked even when there are no elements to read.
             s.Header()
                 .Record(RecordType::ArraySinglePrimitive)
                 .I32(1)
                 .I32(0)
                 .Type(PrimitiveType::String)
                 .End();
         },
         "0x12 is not a primitive type a value can have"},
    };
}

// gtest finds this by argument-dependent lookup. Without it, the parameter would be printed as the
// raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileStreamTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileStreamTest, IsRejectedWithAClearMessageAndItsOffset) {
    StreamBytes stream;
    GetParam().build(stream);
    const auto result = Reader::Read(stream.bytes);
    ASSERT_FALSE(result.Ok());
    // The message is printed on failure, since find alone would show only a position.
    EXPECT_NE(result.GetError().message.find(GetParam().expected), std::string::npos)
        << result.GetError().message;
    ASSERT_TRUE(result.GetError().offset.has_value());
    // The offset may equal the size, for errors found at the end of the stream.
    EXPECT_LE(*result.GetError().offset, stream.bytes.size());
}

// HostileCases() is called while tests are registered, and each case name becomes a test name, so
// names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, HostileStreamTest, ::testing::ValuesIn(HostileCases()),
                         [](const auto& param) { return param.param.name; });

TEST(RobustnessTest, TrailingBytesAreAcceptedWhenAllowed) {
    StreamBytes stream;
    // The same kind of trailing byte is an error under the default options; only the flag set
    // below makes this stream acceptable.
    stream.Header().String(1, "x").End().U8(0xAB);
    ReadOptions options;
    options.allowTrailingBytes = true;
    EXPECT_TRUE(Reader::Read(stream.bytes, options).Ok());
}

TEST(RobustnessTest, ErrorTextNamesTheOffset) {
    StreamBytes stream;
    // The header takes 17 bytes, one for the record type and four times four for its numbers, so
    // the unknown type sits at offset 17. No MessageEnd is needed, as reading stops here.
    stream.Header().U8(0x55);
    const auto result = Reader::Read(stream.bytes);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.GetError().ToString(),
              "at byte 17: a record of unknown type 0x55 cannot stand between objects");
}

}  // namespace
}  // namespace engine::nrbf::test
