// The accessors a higher layer maps its record with, and the list builder it writes with.
#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/ListBuilder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/RecordView.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::nrbf::test {
namespace {

// std::get throws when the value holds another kind, so a null or a number in place of a reference
// ends the test instead of yielding a made-up one.
ObjectRef RefOf(const Value& value) {
    return std::get<ObjectRef>(value.Raw());
}

// gtest builds a new fixture for each test, so no test sees another's changes. SetUp puts one root
// object in the document with a member for each way of reading: primitive lists, a bare primitive
// array, a list of objects, a number, a string and a null.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder adds its lists to this document, so the references it returns have meaning
        // only here.
        ListBuilder lists(document);
        vector = std::make_shared<ClassInfo>();
        vector->libraryName = kLibrary;
        vector->name = "Vec";
        vector->members = {{"x", MemberType::Primitive(PrimitiveType::Single)}};
        std::vector<ObjectRef> points;
        for (float x : {1.0F, 2.0F}) {
            ClassObject point;
            point.info = vector;
            // The points are value types, and the capacity test expects the unused slots of their
            // list to hold value-type objects too.
            point.valueType = true;
            point.values = {Value(x)};
            points.push_back(document.Add(std::move(point)));
        }
        auto info = std::make_shared<ClassInfo>();
        info->libraryName = kLibrary;
        info->name = "Record";
        // The order here must match root.values below: a value belongs to the member at the same
        // position, and the writer refuses a class object whose value count differs from its
        // member count. There are seven of each.
        info->members = {{"levels", ListBuilder::ListType(PrimitiveType::Int32)},
                         {"flags", ListBuilder::ListType(PrimitiveType::Boolean)},
                         {"rates", MemberType::PrimitiveArray(PrimitiveType::Single)},
                         {"points", ListBuilder::ListType(*vector)},
                         {"exp", MemberType::Primitive(PrimitiveType::Single)},
                         {"name", MemberType::String()},
                         {"missingList", ListBuilder::ListType(PrimitiveType::Int32)}};
        ClassObject root;
        root.info = info;
        // ListShape{16, 5} asks for a capacity of 16 and a version of 5, so three items sit in an
        // array of 16 elements and 13 slots are spare. The points list gets capacity 4 for its two
        // items in the same way.
        root.values = {Value(lists.Int32List(std::vector<std::int32_t>{3, 1, 2}, ListShape{16, 5})),
                       Value(lists.BooleanList({true, false})),
                       Value(document.Add(
                           ArrayObject::Single(MemberType::Primitive(PrimitiveType::Single), {Value(0.5F)}))),
                       Value(lists.ClassList(vector, points, ListShape{4, 2})),
                       Value(7.25F),
                       Value(document.AddString("me")),
                       Value()};
        // Both Root() and the writer start from the document's root, so it is set last, once the
        // object holding the other references exists.
        document.SetRoot(document.Add(std::move(root)));
    }

    // Views the document in memory, with no stream in between. RootClass() is dereferenced
    // unchecked, which holds because SetUp makes a class object the root.
    RecordView Root() const { return RecordView(document, *document.RootClass()); }

    Document document;
    std::shared_ptr<ClassInfo> vector;
};

// Writes the document and reads it back before using the accessors, so it covers the types as the
// reader restores them and not only as SetUp built them.
TEST_F(RecordFixture, ReadsEveryKindOfMemberBackThroughTheStream) {
    const auto written = Writer::Write(document);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    const auto read = Reader::Read(*written);
    ASSERT_TRUE(read.Ok()) << read.GetError().ToString();
    const auto record = RecordView::Root(*read);
    ASSERT_TRUE(record.Ok());

    // The first star opens the result and the second the optional inside it. An error and a null
    // member are thus two different answers.
    EXPECT_EQ(**record->PrimitiveList<std::int32_t>("levels"), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(**record->PrimitiveList<bool>("flags"), (std::vector<bool>{true, false}));
    EXPECT_EQ(**record->PrimitiveArray<float>("rates"), (std::vector<float>{0.5F}));
    EXPECT_EQ(*record->Primitive<float>("exp"), 7.25F);
    EXPECT_EQ(**record->String("name"), "me");
    // The member exists but holds null, which counts as success with an empty optional. The arrow
    // would not be valid on an error.
    EXPECT_FALSE(record->PrimitiveList<std::int32_t>("missingList")->has_value());
    const auto points = record->ClassList("points");
    // The lines below dereference the result, so an error has to stop the test here.
    ASSERT_TRUE(points.Ok()) << points.GetError().message;
    ASSERT_EQ((*points)->size(), 2U);
    EXPECT_EQ(*(**points)[1].Primitive<float>("x"), 2.0F);
}

TEST_F(RecordFixture, ListsKeepTheirCapacityAndVersion) {
    const auto levels = GenericList::Read(document, *Root().Find("levels"));
    ASSERT_TRUE(levels.Ok());
    EXPECT_EQ((*levels)->items->elements.size(), 16U);
    // Index 15 is the last of the 16 slots. Spare slots hold a real zero because a primitive array
    // cannot carry nulls; the writer refuses one that does.
    EXPECT_EQ((*levels)->items->elements[15], Value(0));
    EXPECT_EQ((*levels)->version, 5);
    const auto points = GenericList::Read(document, *Root().Find("points"));
    ASSERT_TRUE(points.Ok());
    // Two points in a capacity of 4 leave slots 2 and 3 spare. Slot 3 has to refer to an object of
    // its own kind with x at zero, not hold a null.
    const ClassObject* spare = document.GetClass((*points)->items->elements[3]);
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->valueType);
    EXPECT_EQ(spare->values[0], Value(0.0F));
}

// Exact texts are compared for the first three errors, so a change of wording in the accessors
// must be made here too.
TEST_F(RecordFixture, WrongTypesAndMissingMembersAreErrorsThatNameTheMember) {
    const RecordView record = Root();
    EXPECT_EQ(record.Primitive<std::int32_t>("exp").GetError().message,
              "member exp of Record is Single, not Int32");
    EXPECT_EQ(record.Primitive<float>("nothing").GetError().message, "class Record has no member nothing");
    // The list itself is found and opened; the mismatch shows at its first item, which is why the
    // message names item 0.
    EXPECT_EQ(record.PrimitiveList<float>("levels").GetError().message,
              "member levels of Record item 0 of the list is Int32, not Single");
    // The remaining cases ask for the wrong kind of thing: another element type, a bare array read
    // as a list, a number as a string, a string as an object, and a list of numbers as a list of
    // objects.
    EXPECT_FALSE(record.PrimitiveArray<std::int32_t>("rates").Ok());
    EXPECT_FALSE(record.PrimitiveList<std::int32_t>("rates").Ok());
    EXPECT_FALSE(record.String("exp").Ok());
    EXPECT_FALSE(record.Class("name").Ok());
    EXPECT_FALSE(record.ClassList("levels").Ok());
}

// A list under any class name is a list when its members say so; a damaged one is an error.
struct ListCase {
    std::string name;
    // Stored in _size as given and held against an array of three elements, so 0 to 3 is the valid
    // range.
    std::int32_t size;
    // When false, _items refers to a string instead of an array.
    bool itemsIsArray;
    bool ok;
};

class ListShapeTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListShapeTest, ReadsOnlyTheFirstSizeItemsOfAnyListClass) {
    const ListCase& c = GetParam();
    Document document;
    const ObjectRef items =
        c.itemsIsArray ? document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32),
                                                          {Value(4), Value(5), Value(6)}))
                       : document.AddString("not an array");
    // The class name has nothing of List`1 in it and there is no _version member, yet the reader
    // must accept it by _items and _size alone.
    auto info = std::make_shared<ClassInfo>();
    info->name = "Modded.Lists.IntList";
    info->members = {{"_items", MemberType::Object()},
                     {"_size", MemberType::Primitive(PrimitiveType::Int32)}};
    ClassObject list;
    list.info = info;
    list.values = {Value(items), Value(c.size)};
    const Value value(document.Add(std::move(list)));
    const auto read = GenericList::ReadPrimitives<std::int32_t>(document, value);
    ASSERT_EQ(read.Ok(), c.ok) << (read.Ok() ? "" : read.GetError().message);
    if (c.ok) {
        std::vector<std::int32_t> expected = {4, 5, 6};
        // A size of 2 cuts {4, 5, 6} down to {4, 5}, and 0 leaves nothing. The cast cannot meet
        // -1, since that case expects an error and skips this block.
        expected.resize(static_cast<std::size_t>(c.size));
        EXPECT_EQ(read->value(), expected);
    }
}

// The lambda turns the case name into the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListShapeTest,
                         ::testing::Values(ListCase{"Empty", 0, true, true},
                                           ListCase{"Partial", 2, true, true},
                                           ListCase{"Full", 3, true, true},
                                           ListCase{"SizeBeyondCapacity", 4, true, false},
                                           ListCase{"NegativeSize", -1, true, false},
                                           ListCase{"ItemsNotAnArray", 1, false, false}),
                         [](const auto& param) { return param.param.name; });

// Capacity starts at 4 with the first add and doubles when full: 33 adds pass through 4, 8, 16 and
// 32 to reach 64. Each add also raises the version by one.
TEST(ListBuilderTest, GrowsCapacityAsTheRunTimeDoes) {
    const std::vector<std::pair<std::size_t, std::int32_t>> cases = {{0, 0}, {1, 4},  {4, 4},  {5, 8},
                                                                     {8, 8}, {9, 16}, {33, 64}};
    for (const auto& [count, capacity] : cases) {
        EXPECT_EQ(ListShape::AfterAdds(count).capacity, capacity) << count;
        EXPECT_EQ(ListShape::AfterAdds(count).version, static_cast<std::int32_t>(count));
    }
}

TEST(ListBuilderTest, EmptyListsShareTheirArrayAndListsShareTheirClass) {
    Document document;
    ListBuilder lists(document);
    const ClassObject* first = document.GetClass(lists.Int32List(std::vector<std::int32_t>{}));
    // The items reference and the class description are copied out before the next list is added,
    // so the later checks do not depend on the pointer into a growing document.
    const ObjectRef firstItems = RefOf(first->values[0]);
    const auto firstInfo = first->info;
    const ClassObject* second = document.GetClass(lists.Int32List(std::vector<std::int32_t>{}));
    EXPECT_EQ(RefOf(second->values[0]), firstItems);
    EXPECT_EQ(second->info, firstInfo);
    const ClassObject* flags = document.GetClass(lists.BooleanList({}));
    // Sharing goes by element type: an empty Boolean list needs an array of Booleans and cannot
    // borrow the Int32 one.
    EXPECT_NE(RefOf(flags->values[0]), firstItems);
    EXPECT_EQ(firstInfo->name,
              "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
              "PublicKeyToken=b77a5c561934e089]]");
}

TEST(GenericListTest, DerivesTheItemsTypeFromTheListName) {
    // Starts with the comma, so it can be appended straight to a type name to qualify it.
    const std::string core = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // Primitives, strings and objects have array types of their own; another class gets its name
    // plus [] and keeps its library. In the nested case only the outer brackets and the outer
    // library part are removed, and the inner list keeps its own qualified argument. Two type
    // arguments or an empty one give no type.
    const std::vector<std::pair<std::string, std::optional<MemberType>>> cases = {
        {GenericList::ClassName(PrimitiveType::Single), MemberType::PrimitiveArray(PrimitiveType::Single)},
        {GenericList::ClassName("System.String", GenericList::kCoreLibrary), MemberType::StringArray()},
        {GenericList::ClassName("System.Object", GenericList::kCoreLibrary), MemberType::ObjectArray()},
        {GenericList::ClassName("System.Guid", GenericList::kCoreLibrary),
         MemberType::SystemClass("System.Guid[]")},
        {GenericList::ClassName("Vec", kLibrary), MemberType::Class("Vec[]", kLibrary)},
        {"System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32" + core + "]]" +
             core + "]]",
         MemberType::SystemClass("System.Collections.Generic.List`1[[System.Int32" + core + "]][]")},
        {"System.Collections.Generic.Dictionary`2[[System.Int32" + core + "],[System.Int32" + core + "]]",
         std::nullopt},
        {"System.Collections.Generic.List`1[[]]", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(GenericList::ItemsTypeForListName(name), expected) << name;
    }
}

}  // namespace
}  // namespace engine::nrbf::test
