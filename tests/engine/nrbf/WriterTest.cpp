/*
 * Checks the writer from three sides. Some tests build a document, spell out the expected stream
 * with StreamBytes and compare the bytes, which pins down ids, record order and the choice of
 * record. Others write a document and read it back, and compare the values. The last group hands
 * over documents that cannot be written and expects an error with an empty output. References
 * count objects in the order they were added to the document, and the writer gives out its own
 * ids, so the two numberings differ.
 */
#include "StreamBytes.h"

#include "engine/nrbf/ListBuilder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace engine::nrbf::test {
namespace {

// Returns a shared description, so that several objects and the test itself can hold the same one.
// The library defaults to the one the expected streams name.
std::shared_ptr<const ClassInfo> MakeClass(std::string name, std::vector<MemberInfo> members,
                                           std::string library = kLibrary) {
    auto info = std::make_shared<ClassInfo>();
    info->libraryName = std::move(library);
    info->name = std::move(name);
    info->members = std::move(members);
    return info;
}

// The values must follow the order of the members in the description. Nothing is checked here,
// which the tests for bad documents rely on.
ObjectRef AddObject(Document& document, std::shared_ptr<const ClassInfo> info, std::vector<Value> values,
                    bool valueType = false) {
    ClassObject object;
    object.info = std::move(info);
    object.values = std::move(values);
    object.valueType = valueType;
    return document.Add(std::move(object));
}

// Returns an empty vector after a failure, since EXPECT lets the function go on, so a comparison
// in the caller fails as well instead of reading a missing result.
std::vector<std::uint8_t> WriteOk(const Document& document) {
    auto written = Writer::Write(document);
    EXPECT_TRUE(written.Ok()) << written.GetError().ToString();
    return written.Ok() ? *written : std::vector<std::uint8_t>();
}

TEST(WriterTest, NumbersObjectsAndOrdersRecordsAsTheFormatterDoes) {
    Document document;
    const MemberType object = MemberType::Object();
    auto vec = MakeClass("Vec", {{"x", MemberType::Primitive(PrimitiveType::Single)}});
    auto node = MakeClass("Node", {{"a", object},
                                   {"b", object},
                                   {"c", object},
                                   {"d", object},
                                   {"e", MemberType::Class("Vec", kLibrary)},
                                   {"f", object}});
    const ObjectRef array =
        document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {Value(5)}));
    const ObjectRef text = document.AddString("hi");
    const ObjectRef value = AddObject(document, vec, {Value(2.0F)}, true);
    // The root is added without values because one of them refers to the root itself, and that
    // reference exists only after the add.
    const ObjectRef root = AddObject(document, node, {});
    // The array and the text appear twice and the root once inside itself, so the stream must show
    // both first and repeated uses.
    document.GetClass(root)->values = {Value(array), Value(text),  Value(array),
                                       Value(root),  Value(value), Value(text)};
    document.SetRoot(root);

    StreamBytes expected;
    // The root takes id 1 and the library id 2, which leaves 3 as the first id for another object.
    expected.Header(1).Library(2, kLibrary);
    expected.Record(RecordType::ClassWithMembersAndTypes).I32(1).Str("Node").I32(6);
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        expected.Str(name);
    }
    // Type 2 is Object and 4 is Class. Only member e needs extra information, the name Vec with
    // its library id 2; the last 2 is the library of Node itself.
    expected.Raw({2, 2, 2, 2, 4, 2}).Str("Vec").I32(2).I32(2);
    // Each lookup of a known object still advances the counter, unless it repeats the last.
    expected.Reference(3).String(4, "hi").Reference(3).Reference(1);
    // A value-type object is written in place with a negative id. The array took 3 and the text 4;
    // looking up the array again and then the root moved the counter over 5 and 6, so this object
    // gets 7, written as -7.
    expected.Record(RecordType::ClassWithMembersAndTypes)
        .I32(-7)
        .Str("Vec")
        .I32(1)
        .Str("x")
        .Type(BinaryType::Primitive);
    expected.Type(PrimitiveType::Single).I32(2).Fixed(2.0F);
    // The text was written in place at member b, so member f needs only its id.
    expected.Reference(4);
    // The array was only referred to inside the root. Its record comes after the root's last
    // member, under the id 3 given at the first reference.
    expected.Record(RecordType::ArraySinglePrimitive).I32(3).I32(1).Type(PrimitiveType::Int32).I32(5);
    expected.End();
    EXPECT_EQ(WriteOk(document), expected.bytes);
}

TEST(WriterTest, DescribesEachClassOnceEvenAcrossEqualDescriptions) {
    Document document;
    auto first = MakeClass("Pair", {{"next", MemberType::Object()}});
    // Equal in content but a different object, so a writer that compared pointers would describe
    // the class twice.
    auto copy = std::make_shared<ClassInfo>(*first);
    const ObjectRef tail = AddObject(document, copy, {Value()});
    const ObjectRef head = AddObject(document, first, {Value(tail)});
    document.SetRoot(head);

    StreamBytes expected;
    expected.Header()
        .Library(2, kLibrary)
        .SimpleClass(1, "Pair", {"next"}, BinaryType::Object, 2)
        .Reference(3);
    // The tail has id 3 and points to object 1 for its names and types, so only its value, a null,
    // follows.
    expected.Record(RecordType::ClassWithId).I32(3).I32(1).Null().End();
    EXPECT_EQ(WriteOk(document), expected.bytes);
}

TEST(WriterTest, WritesNullRunsInTheirShortestForm) {
    Document document;
    std::vector<Value> elements;
    // The run lengths sit on the edges between the three forms: 1 is a plain ObjectNull, 2 and 255
    // fit the form with a one-byte count, and 256 needs the four-byte count.
    for (std::size_t run : {1U, 2U, 255U, 256U}) {
        elements.insert(elements.end(), run, Value());
        // The 7 ends each run. Without it the four runs would join into a single one of 514 nulls.
        // The array holds 518 elements in total.
        elements.emplace_back(std::int32_t{7});
    }
    document.SetRoot(document.Add(ArrayObject::Single(MemberType::Object(), elements)));

    StreamBytes expected;
    expected.Header()
        .Record(RecordType::ArraySingleObject)
        .I32(1)
        .I32(static_cast<std::int32_t>(elements.size()));
    const auto boxed = [&]() {
        expected.Record(RecordType::MemberPrimitiveTyped).Type(PrimitiveType::Int32).I32(7);
    };
    expected.Null();
    boxed();
    expected.Record(RecordType::ObjectNullMultiple256).U8(2);
    boxed();
    expected.Record(RecordType::ObjectNullMultiple256).U8(255);
    boxed();
    expected.Record(RecordType::ObjectNullMultiple).I32(256);
    boxed();
    expected.End();
    EXPECT_EQ(WriteOk(document), expected.bytes);
}

TEST(WriterTest, ChoosesTheArrayRecordByShapeAndElementType) {
    struct Case {
        // A function and not a finished array, because the array is moved into the document and a
        // second one is needed to compare with.
        std::function<ArrayObject()> make;
        RecordType record;
    };
    const std::vector<Case> cases = {
        {[] {
             return ArrayObject::Single(MemberType::Primitive(PrimitiveType::Byte), {Value(std::uint8_t{1})});
         },
         RecordType::ArraySinglePrimitive},
        {[] { return ArrayObject::Single(MemberType::String(), {Value()}); }, RecordType::ArraySingleString},
        {[] { return ArrayObject::Single(MemberType::Object(), {Value()}); }, RecordType::ArraySingleObject},
        {[] { return ArrayObject::Single(MemberType::Class("Vec", kLibrary), {Value()}); },
         RecordType::BinaryArray},
        {[] {
             ArrayObject grid =
                 ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {Value(1), Value(2)});
             // The elements stay the same two numbers; the shape alone moves the array out of the
             // short primitive record.
             grid.shape = BinaryArrayType::Rectangular;
             grid.lengths = {1, 2};
             return grid;
         },
         RecordType::BinaryArray},
        {[] {
             ArrayObject shifted =
                 ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {Value(1)});
             // One dimension of primitives, but a lower bound of 3 has no place in the short
             // record.
             shifted.shape = BinaryArrayType::SingleOffset;
             shifted.lowerBounds = {3};
             return shifted;
         },
         RecordType::BinaryArray},
    };
    for (const Case& c : cases) {
        Document document;
        document.SetRoot(document.Add(c.make()));
        const auto bytes = WriteOk(document);
        // The header takes 17 bytes, so the first record starts at index 17 and must exist before
        // it is looked at.
        ASSERT_GT(bytes.size(), 17U);
        // A class element type brings a library record first: one type byte, four id bytes, one
        // length byte at index 22 and then the text. The name has 59 characters, so its length
        // fits one byte and the array record starts at 17 + 5 + 1 + 59 = 82.
        const std::size_t first =
            bytes[17] == static_cast<std::uint8_t>(RecordType::BinaryLibrary) ? 17 + 5 + 1 + bytes[22] : 17;
        EXPECT_EQ(bytes[first], static_cast<std::uint8_t>(c.record)) << RecordTypeName(c.record);
        const auto back = Reader::Read(bytes);
        ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
        EXPECT_EQ(back->GetArray(*back->Root())->shape, c.make().shape);
        EXPECT_EQ(back->GetArray(*back->Root())->elements, c.make().elements);
    }
}

TEST(WriterTest, EveryPrimitiveSurvivesARoundTrip) {
    // Mostly values at the edge of their type, where a wrong width, sign or rounding would show:
    // -128, 65535, the top bit of 64, the smallest float and the largest decimal.
    const std::vector<Value> values = {Value(true),
                                       Value(std::uint8_t{255}),
                                       Value(std::int8_t{-128}),
                                       Value(Char{u'é'}),
                                       Value(std::int16_t{-1}),
                                       Value(std::uint16_t{65535}),
                                       Value(std::numeric_limits<std::int32_t>::min()),
                                       Value(std::uint32_t{4000000000U}),
                                       Value(std::int64_t{-5}),
                                       Value(std::uint64_t{1} << 63),
                                       Value(std::numeric_limits<float>::denorm_min()),
                                       Value(-std::numeric_limits<double>::infinity()),
                                       Value(Decimal{"79228162514264337593543950335"}),
                                       Value(DateTime::FromTicks(637135310450006789, 1)),
                                       Value(TimeSpan{std::numeric_limits<std::int64_t>::min()})};
    std::vector<MemberInfo> members;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The declared type comes from the value itself, so a value added to the list above needs
        // no second entry here.
        members.push_back({"typed" + std::to_string(i), MemberType::Primitive(*values[i].Primitive())});
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The same values again in Object members, where the stream must carry the type next to
        // each value because the member does not tell it.
        members.push_back({"boxed" + std::to_string(i), MemberType::Object()});
    }
    std::vector<Value> all = values;
    // Typed values first and boxed ones second, in the order in which the members were added.
    all.insert(all.end(), values.begin(), values.end());
    Document document;
    document.SetRoot(AddObject(document, MakeClass("All", members), all));

    const auto back = Reader::Read(WriteOk(document));
    ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
    EXPECT_EQ(back->RootClass()->values, all);
}

TEST(WriterTest, CharArraysKeepSurrogatePairs) {
    Document document;
    // 0xD83D and 0xDE00 together mean U+1F600. Neither half has a UTF-8 form of its own, so the
    // writer must join them and the reader must split them again into two elements. The characters
    // on both sides show that the neighbours keep their places.
    const std::vector<Value> chars = {Value(Char{u'a'}), Value(Char{0xD83D}), Value(Char{0xDE00}),
                                      Value(Char{u'€'})};
    document.SetRoot(document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Char), chars)));
    const auto back = Reader::Read(WriteOk(document));
    ASSERT_TRUE(back.Ok()) << back.GetError().ToString();
    EXPECT_EQ(back->GetArray(*back->Root())->elements, chars);
}

struct BadDocument {
    std::string name;
    std::function<Document()> make;
    std::string expected;
};

// The box is the first object of the document and so has reference 0. Whatever a case adds next
// gets 1, and a value may name it in advance.
Document WithOneMember(MemberType type, Value value) {
    Document document;
    document.SetRoot(AddObject(document, MakeClass("Box", {{"item", std::move(type)}}), {std::move(value)}));
    return document;
}

std::vector<BadDocument> BadDocuments() {
    return {
        {"NoRoot", [] { return Document(); }, "the document has no root object"},
        {"DanglingReference", [] { return WithOneMember(MemberType::Object(), Value(ObjectRef{99})); },
         "member item refers to object 99, which the document does not hold"},
        {"PrimitiveOfAnotherType",
         [] { return WithOneMember(MemberType::Primitive(PrimitiveType::Int32), Value(1.0F)); },
         "holds a Single but is typed Int32"},
        {"PrimitiveInAStringMember", [] { return WithOneMember(MemberType::String(), Value(1)); },
         "holds a Int32 but is typed String"},
        {"ArrayInAStringMember",
         [] {
             // Reference 1 is the array added on the next line. The reference itself is valid;
             // only the kind of its target is wrong for a String member.
             Document document = WithOneMember(MemberType::String(), Value(ObjectRef{1}));
             document.Add(ArrayObject::Single(MemberType::Object(), {}));
             return document;
         },
         "refers to an object of another kind than its type String"},
        {"ValueTypeContainingItself",
         [] {
             Document document;
             auto loop = MakeClass("Loop", {{"inner", MemberType::Class("Loop", kLibrary)}});
             // The first object in a new document has reference 0, so this one contains itself.
             // Value types are written in place, which would have no end here; an ordinary object
             // would be written as a reference.
             const ObjectRef self = AddObject(document, loop, {Value(ObjectRef{0})}, true);
             document.SetRoot(AddObject(document, loop, {Value(self)}));
             return document;
         },
         "holds a value-type object that contains itself"},
        {"LoneSurrogate",
         [] { return WithOneMember(MemberType::Primitive(PrimitiveType::Char), Value(Char{0xD800})); },
         "half of a surrogate pair"},
        {"DecimalThatIsNoNumber",
         [] { return WithOneMember(MemberType::Primitive(PrimitiveType::Decimal), Value(Decimal{"1,5"})); },
         "which is not a decimal number"},
        {"StringNotUtf8",
         [] {
             // The string is added second, so reference 1 in the member finds it.
             Document document = WithOneMember(MemberType::String(), Value(ObjectRef{1}));
             document.AddString("\xC0\xAF");
             return document;
         },
         "a string that is not valid UTF-8"},
        {"ValuesForTooFewMembers",
         [] {
             Document document;
             document.SetRoot(AddObject(document, MakeClass("Box", {{"a", MemberType::Object()}}), {}));
             return document;
         },
         "holds 0 values for 1 members"},
        {"LengthsThatDoNotMatchTheElements",
         [] {
             Document document;
             // Single sets up an array of one element, and changing lengths afterwards makes the
             // two disagree.
             ArrayObject array = ArrayObject::Single(MemberType::Object(), {Value()});
             array.lengths = {2};
             document.SetRoot(document.Add(std::move(array)));
             return document;
         },
         "make 2 elements but it holds 1"},
        {"NullInAPrimitiveArray",
         [] {
             Document document;
             document.SetRoot(
                 document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {Value()})));
             return document;
         },
         "holds no primitive but is typed Int32"},
    };
}

// Lets gtest show the case name instead of the raw bytes of the struct.
void PrintTo(const BadDocument& c, std::ostream* out) {
    *out << c.name;
}

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadDocumentTest, IsRefusedWithAMessageNamingThePlace) {
    // Starts with content, so that the final check proves the writer emptied the buffer and did
    // not just leave it alone.
    std::vector<std::uint8_t> out = {1, 2, 3};
    const Status status = Writer::WriteTo(GetParam().make(), out);
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.GetError().message.find(GetParam().expected), std::string::npos)
        << status.GetError().message;
    // A refused document must leave neither old bytes nor the beginning of a stream that a caller
    // could take for a result.
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDocumentTest, ::testing::ValuesIn(BadDocuments()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace engine::nrbf::test
