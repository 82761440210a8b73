/*
 * Builds binary streams record by record with StreamBytes, reads them with Reader::Read and checks
 * the resulting Document. Values are followed from the root through GetClass, GetArray and
 * GetString, so a wrong link shows up as a null pointer or a wrong value. The order of the writes
 * is the wire format itself: a class record gives names, then member types, then a library id,
 * then the values, and objects named by a reference may follow later. Changing one write usually
 * means adjusting the counts and ids near it.
 */
#include "StreamBytes.h"

#include "engine/nrbf/Reader.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::nrbf::test {
namespace {

// A helper that returns a value can't use ASSERT, so a failed read is recorded with its error text
// and an empty document comes back. Tests check the root for null where they would otherwise crash
// on it.
Document ReadOk(const StreamBytes& stream, const ReadOptions& options = {}) {
    auto document = Reader::Read(stream.bytes, options);
    EXPECT_TRUE(document.Ok()) << document.GetError().ToString();
    return document.Ok() ? std::move(document).Value() : Document();
}

// The wire bytes stand for the bare value, without a type byte or record header, so they can be
// placed in any context that supplies the type.
struct PrimitiveCase {
    PrimitiveType type;
    std::vector<std::uint8_t> wire;
    Value expected;
};

// Values sit at limits or need a sign, so a wrong width or signedness shows. Numbers are
// little-endian: D0 8A is 0x8AD0 = 35536, which as a signed 16-bit value is -30000. Char is UTF-8
// of varying length and Decimal is length-prefixed text. The NaN case also needs Value's == to
// hold for two NaNs, which plain float comparison would not give.
std::vector<PrimitiveCase> PrimitiveCases() {
    return {
        {PrimitiveType::Boolean, {0x01}, Value(true)},
        {PrimitiveType::Byte, {0xC8}, Value(std::uint8_t{200})},
        {PrimitiveType::SByte, {0x9C}, Value(std::int8_t{-100})},
        {PrimitiveType::Char, {0xE2, 0x82, 0xAC}, Value(Char{u'€'})},
        {PrimitiveType::Int16, {0xD0, 0x8A}, Value(std::int16_t{-30000})},
        {PrimitiveType::UInt16, {0x60, 0xEA}, Value(std::uint16_t{60000})},
        {PrimitiveType::Int32, {0x00, 0x00, 0x00, 0x80}, Value(std::numeric_limits<std::int32_t>::min())},
        {PrimitiveType::UInt32, {0xFF, 0xFF, 0xFF, 0xFF}, Value(std::numeric_limits<std::uint32_t>::max())},
        {PrimitiveType::Int64, {0, 0, 0, 0, 0, 0, 0, 0x80}, Value(std::numeric_limits<std::int64_t>::min())},
        {PrimitiveType::UInt64,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         Value(std::numeric_limits<std::uint64_t>::max())},
        {PrimitiveType::Single, {0x00, 0x00, 0xC0, 0x7F}, Value(std::numeric_limits<float>::quiet_NaN())},
        {PrimitiveType::Double, {0, 0, 0, 0, 0, 0, 0, 0x80}, Value(-0.0)},
        {PrimitiveType::Decimal, {0x06, '-', '1', '2', '.', '5', '0'}, Value(Decimal{"-12.50"})},
        {PrimitiveType::TimeSpan,
         {0xB2, 0x9E, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         Value(TimeSpan{-12345678})},
        {PrimitiveType::DateTime,
         {0x05, 0x1B, 0x3B, 0x6D, 0x30, 0x8F, 0xD7, 0x48},
         Value(DateTime{0x48D78F306D3B1B05})},
    };
}

// GoogleTest finds this overload by argument lookup and names the type in its messages instead of
// dumping the struct's bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* out) {
    *out << PrimitiveTypeName(c.type);
}

class PrimitiveReadTest : public ::testing::TestWithParam<PrimitiveCase> {};

// The same bytes go in four times, by three routes: the type comes from the member description,
// from the boxed value's own record, or from the array header.
TEST_P(PrimitiveReadTest, ReadsAsTypedMemberBoxedValueAndArrayElement) {
    const PrimitiveCase& c = GetParam();
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    // Holder { typed: T; boxed: object; array: T[] }
    stream.Record(RecordType::ClassWithMembersAndTypes)
        .I32(1)
        .Str("Holder")
        .I32(3)
        .Str("typed")
        .Str("boxed")
        .Str("array");
    stream.Type(BinaryType::Primitive).Type(BinaryType::Object).Type(BinaryType::PrimitiveArray);
    // Extra type details follow after all three kinds. The primitive and the primitive array each
    // take one, the object none, and the 2 is Holder's library id.
    stream.Type(c.type).Type(c.type).I32(2);
    stream.bytes.insert(stream.bytes.end(), c.wire.begin(), c.wire.end());
    // The member is declared as object, so the description can't tell the reader how many bytes to
    // take; this record names the type itself.
    stream.Record(RecordType::MemberPrimitiveTyped).Type(c.type);
    stream.bytes.insert(stream.bytes.end(), c.wire.begin(), c.wire.end());
    // Object 3 is not in the stream yet, so the link can be completed only after the array below
    // is read.
    stream.Reference(3);
    stream.Record(RecordType::ArraySinglePrimitive).I32(3).I32(2).Type(c.type);
    stream.bytes.insert(stream.bytes.end(), c.wire.begin(), c.wire.end());
    stream.bytes.insert(stream.bytes.end(), c.wire.begin(), c.wire.end());
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* holder = document.RootClass();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->info->members[0].type, MemberType::Primitive(c.type));
    EXPECT_EQ(holder->values[0], c.expected);
    EXPECT_EQ(holder->values[1], c.expected);
    const ArrayObject* array = document.GetArray(holder->values[2]);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->elements, (std::vector<Value>{c.expected, c.expected}));
}

// The generator turns each type name into a test name suffix, so the names must be unique and free
// of punctuation.
INSTANTIATE_TEST_SUITE_P(EveryPrimitive, PrimitiveReadTest, ::testing::ValuesIn(PrimitiveCases()),
                         [](const auto& param) { return std::string(PrimitiveTypeName(param.param.type)); });

TEST(ReaderTest, ResolvesForwardAndBackwardReferencesToSharedObjects) {
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    stream.SimpleClass(1, "Node", {"first", "second", "self", "text", "sameText"}, BinaryType::Object, 2);
    // Members 0 and 1 point forward to object 5, member 2 back to its own unfinished object, and
    // member 4 back to the string that member 3 defines in place.
    stream.Reference(5).Reference(5).Reference(1).String(3, "shared").Reference(3);
    stream.Record(RecordType::ArraySinglePrimitive).I32(5).I32(1).Type(PrimitiveType::Int32).I32(7);
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* node = document.RootClass();
    ASSERT_NE(node, nullptr);
    // Both values must refer to one object. Reading the array twice into two equal copies would
    // not satisfy this.
    EXPECT_EQ(node->values[0], node->values[1]);
    EXPECT_NE(document.GetArray(node->values[0]), nullptr);
    EXPECT_EQ(*node->values[2].AsRef(), *document.Root());
    EXPECT_EQ(node->values[3], node->values[4]);
    ASSERT_NE(document.GetString(node->values[3]), nullptr);
    EXPECT_EQ(document.GetString(node->values[3])->value, "shared");
}

TEST(ReaderTest, LaterObjectsOfAClassShareItsDescription) {
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    stream.SimpleClass(1, "Pair", {"left", "right"}, BinaryType::Object, 2).Reference(3).Null();
    // The record holds the new object's id 3, then id 1 of the object whose class description it
    // reuses, and then the values directly. Without that lookup the reader would not know there
    // are two.
    stream.Record(RecordType::ClassWithId).I32(3).I32(1).Null().Reference(1);
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* first = document.RootClass();
    const ClassObject* second = document.GetClass(first->values[0]);
    ASSERT_NE(second, nullptr);
    // Compares the pointers, so a second description with equal contents would fail.
    EXPECT_EQ(second->info, first->info);
    EXPECT_EQ(*second->values[1].AsRef(), *document.Root());
}

TEST(ReaderTest, InlineStructsAreValueTypesWithNegativeIds) {
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    stream.Record(RecordType::ClassWithMembersAndTypes).I32(1).Str("Holder").I32(1).Str("where");
    // For a class-typed member the details are the type's name and library id; the second 2 is the
    // library of Holder itself.
    stream.Type(BinaryType::Class).Str("Vec").I32(2).I32(2);
    // The struct's whole record stands where the member's value belongs, with no reference to it.
    // The negative id is what sets it apart from an ordinary object, as the valueType checks below
    // show.
    stream.Record(RecordType::ClassWithMembersAndTypes)
        .I32(-3)
        .Str("Vec")
        .I32(1)
        .Str("x")
        .Type(BinaryType::Primitive);
    stream.Type(PrimitiveType::Single).I32(2).Fixed(1.5F);
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* vec = document.GetClass(document.RootClass()->values[0]);
    ASSERT_NE(vec, nullptr);
    EXPECT_TRUE(vec->valueType);
    EXPECT_FALSE(document.RootClass()->valueType);
    EXPECT_EQ(vec->values[0], Value(1.5F));
}

TEST(ReaderTest, ReadsNullRunsInObjectAndStringArrays) {
    StreamBytes stream;
    stream.Header();
    // The 262 slots are filled by 1 null, a run of 3, the string, a run of 256 and the reference:
    // 1 + 3 + 1 + 256 + 1. A run counts as many elements though it is a single record.
    stream.Record(RecordType::ArraySingleObject).I32(1).I32(262);
    stream.Null().Record(RecordType::ObjectNullMultiple256).U8(3).String(2, "x");
    // A count of 256 does not fit the one-byte form used above, so this record has a four-byte
    // count.
    stream.Record(RecordType::ObjectNullMultiple).I32(256).Reference(3);
    stream.Record(RecordType::ArraySingleString)
        .I32(3)
        .I32(3)
        .Reference(2)
        .Record(RecordType::ObjectNullMultiple256)
        .U8(2);
    stream.End();

    const Document document = ReadOk(stream);
    const ArrayObject* objects = document.GetArray(*document.Root());
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->elements.size(), 262U);
    EXPECT_TRUE(objects->elements[3].IsNull());
    // Index 0 is the lone null and 1 to 3 the short run, so "x" is at 4. The long run covers 5 to
    // 260, which puts the string array at 261.
    EXPECT_EQ(document.GetString(objects->elements[4])->value, "x");
    EXPECT_TRUE(objects->elements[260].IsNull());
    const ArrayObject* strings = document.GetArray(objects->elements[261]);
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->elementType, MemberType::String());
    EXPECT_EQ(strings->elements[0], objects->elements[4]);
    EXPECT_TRUE(strings->elements[2].IsNull());
}

TEST(ReaderTest, ReadsBinaryArraysOfEveryShape) {
    StreamBytes stream;
    stream.Header();
    // The root exists to reach the three arrays below, since just one object can be the root.
    stream.Record(RecordType::ArraySingleObject).I32(1).I32(3).Reference(2).Reference(3).Reference(4);
    // int[2,3], int[][] with offset lower bound 5, Vec[] of structs
    stream.Record(RecordType::BinaryArray)
        .I32(2)
        .U8(2)
        .I32(2)
        .I32(2)
        .I32(3)
        .Type(BinaryType::Primitive)
        .Type(PrimitiveType::Int32);
    // Elements come row by row as one flat list, so the 6 at flat index 5 belongs to row 1, column
    // 2: 1 * 3 + 2.
    for (int i = 1; i <= 6; ++i) {
        stream.I32(i);
    }
    // Shape 4 has a lower bound for each dimension after the lengths: rank 1, length 2, lower
    // bound 5. The rectangular array above has none, and reading one there would shift all that
    // follows.
    stream.Record(RecordType::BinaryArray)
        .I32(3)
        .U8(4)
        .I32(1)
        .I32(2)
        .I32(5)
        .Type(BinaryType::PrimitiveArray)
        .Type(PrimitiveType::Int32);
    stream.Null().Reference(5);
    // The library record stands between objects and must come before the array that names library
    // 9.
    stream.Library(9, kLibrary);
    stream.Record(RecordType::BinaryArray)
        .I32(4)
        .U8(0)
        .I32(1)
        .I32(2)
        .Type(BinaryType::Class)
        .Str("Vec")
        .I32(9);
    stream.Record(RecordType::ClassWithMembersAndTypes)
        .I32(-6)
        .Str("Vec")
        .I32(1)
        .Str("x")
        .Type(BinaryType::Primitive);
    stream.Type(PrimitiveType::Single).I32(9).Fixed(1.0F);
    // The second struct takes its description from the first by its negative id, so inline structs
    // must be registered for this lookup as well.
    stream.Record(RecordType::ClassWithId).I32(-7).I32(-6).Fixed(2.0F);
    stream.Record(RecordType::ArraySinglePrimitive).I32(5).I32(0).Type(PrimitiveType::Int32);
    stream.End();

    const Document document = ReadOk(stream);
    const auto& arrays = document.GetArray(*document.Root())->elements;
    const ArrayObject* grid = document.GetArray(arrays[0]);
    EXPECT_EQ(grid->shape, BinaryArrayType::Rectangular);
    EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 3}));
    // Elements are indexed from zero in storage whatever the lower bound is; the bound is kept
    // separately.
    EXPECT_EQ(grid->elements[5], Value(6));
    const ArrayObject* jagged = document.GetArray(arrays[1]);
    EXPECT_EQ(jagged->lowerBounds, (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(jagged->elements[0].IsNull());
    // The inner array has no elements but is still an object, unlike the null before it.
    EXPECT_NE(document.GetArray(jagged->elements[1]), nullptr);
    const ArrayObject* vectors = document.GetArray(arrays[2]);
    EXPECT_EQ(vectors->elementType, MemberType::Class("Vec", kLibrary));
    EXPECT_EQ(document.GetClass(vectors->elements[1])->values[0], Value(2.0F));
}

TEST(ReaderTest, DecodesSurrogatePairsInCharArraysAsTwoChars) {
    StreamBytes stream;
    stream.Header();
    // The count of 3 is in UTF-16 units, while the data is 1 + 4 bytes long. The four-byte
    // sequence is U+1F600; less 0x10000 that is 0xF600, whose upper ten bits 0x3D give D83D and
    // lower ten bits 0x200 give DE00.
    stream.Record(RecordType::ArraySinglePrimitive)
        .I32(1)
        .I32(3)
        .Type(PrimitiveType::Char)
        .Raw({'a', 0xF0, 0x9F, 0x98, 0x80});
    stream.End();

    const Document document = ReadOk(stream);
    EXPECT_EQ(document.GetArray(*document.Root())->elements,
              (std::vector<Value>{Value(Char{u'a'}), Value(Char{0xD83D}), Value(Char{0xDE00})}));
}

TEST(ReaderTest, ReadsLengthPrefixesOfEveryWidth) {
    // The prefix holds seven bits of the length per byte, so the lengths sit on both sides of its
    // steps: 127 takes one byte, 128 and 16383 two, 16384 three and 2097152, which is 2^21, four.
    // Length 0 must give an empty string, not a null.
    for (std::size_t length : {0U, 1U, 127U, 128U, 16383U, 16384U, 2097152U}) {
        StreamBytes stream;
        stream.Header().String(1, std::string(length, 'q')).End();
        const Document document = ReadOk(stream);
        EXPECT_EQ(document.GetString(*document.Root())->value.size(), length);
    }
}

// This class record has member names but no types. The values that follow are a reference record
// and two bare integers, which can't be told apart from the stream alone, so the reader has to
// know the list's layout. One element is in use and the backing array has room for four.
StreamBytes UntypedList() {
    StreamBytes stream;
    stream.Header();
    stream.Record(RecordType::SystemClassWithMembers)
        .I32(1)
        .Str(
            "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
            "PublicKeyToken=b77a5c561934e089]]");
    stream.I32(3).Str("_items").Str("_size").Str("_version");
    stream.Reference(2).I32(1).I32(1);
    stream.Record(RecordType::ArraySinglePrimitive)
        .I32(2)
        .I32(4)
        .Type(PrimitiveType::Int32)
        .I32(9)
        .I32(0)
        .I32(0)
        .I32(0);
    stream.End();
    return stream;
}

TEST(ReaderTest, ResolvesMemberTypesOfUntypedGenericLists) {
    const Document document = ReadOk(UntypedList());
    const ClassObject* list = document.RootClass();
    ASSERT_NE(list, nullptr);
    // The element type has to come from the generic argument in the class name, as the record
    // doesn't state it.
    EXPECT_EQ(list->info->members[0].type, MemberType::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(list->values[1], Value(1));
}

TEST(ReaderTest, ResolvesUntypedClassesFromKnownClassesOrAnEarlierDescription) {
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    stream.Record(RecordType::ClassWithMembers).I32(1).Str("Score").I32(2).Str("points").Str("other").I32(2);
    // The 42 is four raw bytes with no record header. A reader that guessed at the member's type
    // would lose its place here.
    stream.I32(42).Reference(3);
    stream.Record(RecordType::ClassWithMembers).I32(3).Str("Score").I32(2).Str("points").Str("other").I32(2);
    stream.I32(7).Null();
    stream.End();

    // Neither Score record has types and no known class is passed, so the read must fail with the
    // class name in the message.
    auto error = Reader::Read(stream.bytes);
    ASSERT_FALSE(error.Ok());
    EXPECT_NE(error.GetError().message.find("class Score is written without member types"),
              std::string::npos);

    // With this description the same bytes become readable. Its members are given in the order the
    // stream names them, and it serves both Score records.
    auto score = std::make_shared<ClassInfo>();
    score->name = "Score";
    score->members = {{"points", MemberType::Primitive(PrimitiveType::Int32)},
                      {"other", MemberType::Object()}};
    ReadOptions options;
    options.knownClasses = {score};
    const Document document = ReadOk(stream, options);
    EXPECT_EQ(document.RootClass()->values[0], Value(42));
    EXPECT_EQ(document.GetClass(document.RootClass()->values[1])->values[0], Value(7));
}

// Here the first Score carries its types, so the second is readable with default options. The
// match is by class, not by id: the second record repeats the names and doesn't refer to object 1.
TEST(ReaderTest, ResolvesAnUntypedObjectFromTheSameClassDescribedEarlier) {
    StreamBytes stream;
    stream.Header().Library(2, kLibrary);
    stream.Record(RecordType::ClassWithMembersAndTypes).I32(1).Str("Score").I32(2).Str("points").Str("other");
    stream.Type(BinaryType::Primitive).Type(BinaryType::Object).Type(PrimitiveType::Int32).I32(2);
    stream.I32(42).Reference(3);
    stream.Record(RecordType::ClassWithMembers).I32(3).Str("Score").I32(2).Str("points").Str("other").I32(2);
    stream.I32(7).Null();
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* second = document.GetClass(document.RootClass()->values[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->values[0], Value(7));
    EXPECT_EQ(second->info->members[0].type, MemberType::Primitive(PrimitiveType::Int32));
}

TEST(ReaderTest, AcceptsALibraryAnnouncedInsideAMemberValue) {
    StreamBytes stream;
    stream.Header();
    // A system class has no library id, so the stream can reach the member's value before any
    // library has been announced.
    stream.Record(RecordType::SystemClassWithMembersAndTypes)
        .I32(1)
        .Str("Box")
        .I32(1)
        .Str("item")
        .Type(BinaryType::Object);
    // This record is not the value of "item". The reader must register the library and then read
    // on for the real value; taking it as the value would leave the struct unread.
    stream.Library(2, kLibrary);
    stream.Record(RecordType::ClassWithMembersAndTypes)
        .I32(-3)
        .Str("Vec")
        .I32(1)
        .Str("x")
        .Type(BinaryType::Primitive);
    stream.Type(PrimitiveType::Single).I32(2).Fixed(3.0F);
    stream.End();

    const Document document = ReadOk(stream);
    const ClassObject* vec = document.GetClass(document.RootClass()->values[0]);
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->info->libraryName, kLibrary);
}

}  // namespace
}  // namespace engine::nrbf::test
