/*
 * Holds the save codec to two standards: its bytes must equal those the generic writer makes from
 * the same record, and decoding must give back the values and the sharing of lists. Sample records
 * go through SaveDocumentBuilder, a route that does not use the codec's encoder, so an encoding
 * mistake cannot cancel itself out. The later tests use the same builder to bend one aspect of a
 * stream at a time, such as list counts, members, library, types or root, and check what Decode
 * returns or which words its error contains.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nrbf/GenericList.h"
#include "engine/nrbf/Writer.h"
#include "game/core/DataController.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/game/save/SaveDocumentBuilder.h"
#include "tests/game/save/TestRecords.h"

namespace stackfort::test {
namespace {

using namespace engine::nrbf;

struct NamedRecord {
    std::string name;
    SaveGameData record;
};

// Gives 304 records: four fixed ones and 300 seeded ones. A null default record is replaced by a
// blank one so that building the list does not dereference null; the encoding test asserts
// beforehand that the default exists.
std::vector<NamedRecord> RecordsOfEveryShape() {
    const SaveGameData* defaults = DataController::DefaultRecord();
    std::vector<NamedRecord> records = {
        {"default", defaults ? *defaults : SaveGameData{}},
        {"all null", SaveGameData{}},
        {"all empty", TestRecords::AllEmptyLists()},
        {"extremes", TestRecords::Extremes()},
    };
    // The seed goes into the name, so a failure reported as "varied 42" can be reproduced alone
    // with TestRecords::Varied(42).
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        records.push_back({"varied " + std::to_string(seed), TestRecords::Varied(seed)});
    }
    return records;
}

// Compares the common prefix first and the sizes after it, so {1, 2, 3} against {1, 2} reports
// "sizes 3 and 2", while {1, 9} against {1, 2} reports byte 1.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            return "first difference at byte " + std::to_string(i);
        }
    }
    return a.size() == b.size() ? "none"
                                : "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

TEST(SaveGameCodecTest, EncodesExactlyWhatTheGenericWriterWritesForTheSameRecord) {
    ASSERT_NE(DataController::DefaultRecord(), nullptr);
    // One buffer serves all samples without being cleared here. EncodeTo therefore has to replace
    // what the previous record left: a shorter record after a longer one would otherwise keep a
    // stale tail and fail the comparison.
    std::vector<std::uint8_t> reused;
    for (const NamedRecord& sample : RecordsOfEveryShape()) {
        const std::vector<std::uint8_t> expected = SaveDocumentBuilder().Bytes(sample.record);
        SaveGameCodec::EncodeTo(sample.record, reused);
        ASSERT_EQ(reused, expected) << sample.name << ": " << FirstDifference(reused, expected);
    }
}

// Which members hold the same list as an earlier member.
std::vector<std::pair<std::size_t, std::size_t>> SharedMembers(const SaveGameData& record) {
    // Holds one address per member, at the member's index in the table. Lists are matched by
    // address, not by content, so two separate lists with equal items do not count as shared.
    std::vector<const void*> lists;
    for (const auto& member : SaveGameMembers::All()) {
        lists.push_back(std::visit(
            [&](auto pointer) -> const void* {
                const auto& field = record.*pointer;
                if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(field)>>) {
                    // Numbers and flags still take a slot, as null, to keep the positions equal to
                    // the member indices.
                    return nullptr;
                } else {
                    return field.get();
                }
            },
            member.pointer));
    }
    std::vector<std::pair<std::size_t, std::size_t>> shared;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (std::size_t j = i + 1; j < lists.size(); ++j) {
            // Without the null test, two absent lists would look like one shared list. A list held
            // by members 2, 5 and 7 gives the pairs (2, 5), (2, 7) and (5, 7).
            if (lists[i] != nullptr && lists[i] == lists[j]) {
                shared.emplace_back(i, j);
            }
        }
    }
    return shared;
}

TEST(SaveGameCodecTest, DecodesEveryRecordItEncodesToTheSameValuesAndSharing) {
    bool sawSharing = false;
    for (const NamedRecord& sample : RecordsOfEveryShape()) {
        SaveGameCodec::Present present;
        const auto decoded = SaveGameCodec::Decode(SaveGameCodec::Encode(sample.record), &present);
        ASSERT_TRUE(decoded.Ok()) << sample.name << ": " << decoded.GetError().message;
        // Some samples hold NaN, which == finds unequal to itself, so this check needs Equal to
        // compare floats in another way. The dumps print float bits for the same reason.
        EXPECT_TRUE(SaveGameMembers::Equal(*decoded, sample.record)) << sample.name << "\n"
                                                                     << DumpRecord(*decoded) << "\nexpected\n"
                                                                     << DumpRecord(sample.record);
        // Samples with null lists pass through here too, so a member stored as null has to count
        // as present, unlike one missing from the stream.
        EXPECT_TRUE(present.all()) << sample.name;
        EXPECT_EQ(SharedMembers(*decoded), SharedMembers(sample.record)) << sample.name;
        sawSharing = sawSharing || !SharedMembers(sample.record).empty();
    }
    // Guards the test itself: if the samples stopped sharing lists, the comparison of empty pair
    // lists above would pass without checking anything.
    EXPECT_TRUE(sawSharing) << "no sample shares a list between members";
}

// The count stored in a list decides how much is read, not the length of its item array. For
// playerUpgradeLevels the stream still carries 3, 1, 2, 9, 9, but with a count of 3 the result
// must be 3, 1, 2.
TEST(SaveGameCodecTest, ReadsOnlyTheFirstSizeItemsOfEachList) {
    SaveGameData record = TestRecords::AllEmptyLists();
    record.playerUpgradeLevels = MakeList<std::int32_t>({3, 1, 2, 9, 9});
    record.areaUnlocked = MakeList<bool>({true, false, true, true});
    record.brokenPartPositions = MakeList<SerializableVector3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    Document document = SaveDocumentBuilder()
                            .Shape("playerUpgradeLevels", {16, 40})
                            .Shape("areaUnlocked", {8, 3})
                            .Shape("brokenPartPositions", {12, 7})
                            .Build(record);
    // Cut each list's count below what its items hold: the items past it are stale.
    const ClassObject& root = *document.RootClass();
    const std::vector<std::pair<std::string, std::int32_t>> sizes = {
        {"playerUpgradeLevels", 3}, {"areaUnlocked", 2}, {"brokenPartPositions", 1}};
    for (const auto& [member, size] : sizes) {
        // Slot 1 of the list object is its count, and the items stay untouched. The unchecked
        // dereferences rely on the three members being non-null lists, which the record above
        // ensures.
        document.GetClass(*root.Find(member)->AsRef())->values[1] = Value(size);
    }
    const auto bytes = Writer::Write(document);
    ASSERT_TRUE(bytes.Ok()) << bytes.GetError().message;

    const auto decoded = SaveGameCodec::Decode(*bytes);
    ASSERT_TRUE(decoded.Ok()) << decoded.GetError().message;
    EXPECT_EQ(*decoded->playerUpgradeLevels, (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(*decoded->areaUnlocked, (std::vector<bool>{true, false}));
    EXPECT_EQ(*decoded->brokenPartPositions, (std::vector<SerializableVector3>{{1, 2, 3}}));
}

// The omitted names cover lists as well as numbers and a flag, because the two fall back
// differently: lists to null, the others to zero or false. The extra members cover a primitive, a
// string and a list, so skipping them has to work for inline values and for references.
TEST(SaveGameCodecTest, MissingMembersComeBackEmptyAndUnknownOnesAreIgnored) {
    const SaveGameData record = TestRecords::Varied(7);
    const std::vector<std::string> omitted = {"areaUnlocked",        "turretCosts4",   "moneySpawnRate",
                                              "maxMoneyStack",       "mainCounter",    "timerStarted",
                                              "brokenPartRotations", "lastIslandIndex"};
    SaveDocumentBuilder builder;
    for (const std::string& name : omitted) {
        builder.Omit(name);
    }
    builder.Extra("coinsCollected", MemberType::Primitive(PrimitiveType::Int64),
                  [](Document&, ListBuilder&) { return Value(std::int64_t{12}); });
    builder.Extra("playerName", MemberType::String(),
                  [](Document& document, ListBuilder&) { return Value(document.AddString("Ada")); });
    builder.Extra("oldLevels", ListBuilder::ListType(PrimitiveType::Int32),
                  [](Document&, ListBuilder& lists) {
                      return Value(lists.Int32List(std::vector<std::int32_t>{1, 2}));
                  });

    SaveGameCodec::Present present;
    const auto decoded = SaveGameCodec::Decode(builder.Bytes(record), &present);
    ASSERT_TRUE(decoded.Ok()) << decoded.GetError().message;

    // Starts from a copy, so resetting the eight omitted members here leaves the source record as
    // it was built.
    SaveGameData expected = record;
    expected.areaUnlocked = nullptr;
    expected.turretCosts4 = nullptr;
    expected.moneySpawnRate = nullptr;
    expected.maxMoneyStack = nullptr;
    expected.mainCounter = 0.0f;
    expected.timerStarted = false;
    expected.brokenPartRotations = nullptr;
    expected.lastIslandIndex = 0;
    EXPECT_TRUE(SaveGameMembers::Equal(*decoded, expected)) << DumpRecord(*decoded);
    // The extra members must not add to the count. Together with the loop below, this proves that
    // exactly the omitted members are unmarked.
    EXPECT_EQ(present.count(), SaveGameMembers::kCount - omitted.size());
    for (const std::string& name : omitted) {
        EXPECT_FALSE(present.test(*SaveGameMembers::IndexOf(name))) << name;
    }
}

// The library name may differ in name, version and key token, or lack those details, without
// affecting the result. The class name is held strictly, as the last test shows.
TEST(SaveGameCodecTest, TakesTheRecordFromAnyLibrary) {
    const SaveGameData record = TestRecords::Varied(11);
    for (const char* library :
         {"SaveRecordInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
          "Assembly-CSharp-firstpass", "Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=1234abcd"}) {
        const auto decoded = SaveGameCodec::Decode(SaveDocumentBuilder().Library(library).Bytes(record));
        ASSERT_TRUE(decoded.Ok()) << library << ": " << decoded.GetError().message;
        EXPECT_TRUE(SaveGameMembers::Equal(*decoded, record)) << library;
    }
}

TEST(SaveGameCodecTest, AMemberOfAnotherTypeIsAnErrorThatNamesIt) {
    using Make = SaveDocumentBuilder::Make;
    const auto ints = [](std::vector<std::int32_t> items) -> Make {
        // The items are captured by value because the builder calls this function later, during
        // Build, when the argument of the outer lambda is gone.
        return [items](Document&, ListBuilder& lists) { return Value(lists.Int32List(items)); };
    };
    const auto bools = [](std::vector<bool> items) -> Make {
        return [items](Document&, ListBuilder& lists) { return Value(lists.BooleanList(items)); };
    };
    // A bare array with no list object around it. It is wrong in two ways below: maxMoneyStack is
    // stored as an array but needs Int32 items, and playerUpgradeLevels needs a list.
    const auto floatArray = [](Document& document, ListBuilder&) {
        return Value(
            document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Single), {Value(1.5f)})));
    };
    // Makes a list whose items have x, y and z but no w. Used for the rotations, it gets past the
    // list itself and must fail at the missing component.
    const auto vectorsNamedRotations = [](Document& document, ListBuilder& lists) {
        auto info = std::make_shared<ClassInfo>();
        info->libraryName = SaveDocumentBuilder::kGameLibrary;
        info->name = "SerializableVector3";
        for (const char* axis : {"x", "y", "z"}) {
            info->members.push_back({axis, MemberType::Primitive(PrimitiveType::Single)});
        }
        ClassObject item;
        item.info = info;
        item.valueType = true;
        item.values = {Value(1.0f), Value(2.0f), Value(3.0f)};
        // The item is added first because the list refers to it by the reference that Add returns.
        const ObjectRef ref = document.Add(std::move(item));
        return Value(lists.ClassList(info, std::vector<ObjectRef>{ref}));
    };
    struct Case {
        std::string member;
        MemberType type;
        Make make;
        std::string detail;
    };
    // The last column is a fragment the error must contain. It is often the type found, such as
    // Double for lastIslandIndex, but for maxMoneyStack it is the type required.
    const std::vector<Case> cases = {
        {"turretCosts3", ListBuilder::ListType(PrimitiveType::Boolean), bools({true}), "Boolean"},
        {"areaUnlocked", ListBuilder::ListType(PrimitiveType::Int32), ints({1}), "Int32"},
        {"moneySpawnRate", ListBuilder::ListType(PrimitiveType::Int32), ints({1}), "not an array"},
        {"maxMoneyStack", MemberType::PrimitiveArray(PrimitiveType::Single), floatArray, "Int32"},
        {"playerUpgradeLevels", MemberType::PrimitiveArray(PrimitiveType::Single), floatArray, "list"},
        {"mainCounter", MemberType::Primitive(PrimitiveType::Int32),
         [](Document&, ListBuilder&) { return Value(std::int32_t{4}); }, "Int32"},
        {"lastIslandIndex", MemberType::Primitive(PrimitiveType::Double),
         [](Document&, ListBuilder&) { return Value(2.0); }, "Double"},
        {"bridgeAffordable", MemberType::Object(), [](Document&, ListBuilder&) { return Value(); }, "null"},
        {"brokenPartPositions", ListBuilder::ListType(PrimitiveType::Int32), ints({1, 2}), "not an object"},
        {"brokenPartRotations", MemberType::Object(), vectorsNamedRotations, "no member w"},
        {"spawnersEnabled", MemberType::String(),
         [](Document& document, ListBuilder&) { return Value(document.AddString("yes")); }, "string"},
    };
    const SaveGameData record = TestRecords::Varied(3);
    for (const Case& c : cases) {
        const auto decoded =
            SaveGameCodec::Decode(SaveDocumentBuilder().Replace(c.member, c.type, c.make).Bytes(record));
        ASSERT_FALSE(decoded.Ok()) << c.member;
        const std::string& message = decoded.GetError().message;
        EXPECT_TRUE(message.starts_with("not a save record: ")) << message;
        // The trailing space ends the name, so a message about a longer name that merely begins
        // with this one does not match.
        EXPECT_NE(message.find("member " + c.member + " "), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
}

// Covers three kinds of refusal: bytes that are no such stream, well-formed streams with another
// root, and a good stream with a byte too many or its end cut off.
TEST(SaveGameCodecTest, RefusesStreamsThatHoldNoSaveRecord) {
    const std::vector<std::uint8_t> good = SaveGameCodec::Encode(TestRecords::Varied(5));
    Document otherClass = SaveDocumentBuilder().ClassName("PlayerProfile").Build(TestRecords::Varied(5));
    Document arrayRoot;
    arrayRoot.SetRoot(
        arrayRoot.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32), {Value(1)})));
    // The class name must match as a whole; ending in SaveGameData after a namespace is not
    // enough.
    Document namespaced = SaveDocumentBuilder().ClassName("Legacy.SaveGameData").Build(SaveGameData{});
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string detail;
    };
    std::vector<Case> cases = {
        {"empty", {}, "at byte 0"},
        {"text", {'{', '"', 'x', '"', ':', '1', '}'}, "at byte 0"},
        {"class PlayerProfile", *Writer::Write(otherClass), "class PlayerProfile, not SaveGameData"},
        {"array", *Writer::Write(arrayRoot), "not a class object"},
        {"namespaced class", *Writer::Write(namespaced), "class Legacy.SaveGameData"},
        {"bytes after the end", good, "follow the MessageEnd"},
    };
    // Appends the surplus byte to the case listed last, so that entry has to stay last in the list
    // and this line has to run before the cut cases are added.
    cases.back().bytes.push_back(0);
    // The cuts run from a single byte left to a single byte missing, and each must be shorter than
    // the good stream to be a truncation at all.
    for (std::size_t cut : {std::size_t{1}, std::size_t{17}, good.size() / 2, good.size() - 1}) {
        cases.push_back(
            {"cut at " + std::to_string(cut),
             std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)),
             "at byte"});
    }
    for (const Case& c : cases) {
        const auto decoded = SaveGameCodec::Decode(c.bytes);
        ASSERT_FALSE(decoded.Ok()) << c.name;
        EXPECT_TRUE(decoded.GetError().message.starts_with("not a save record: "))
            << decoded.GetError().message;
        EXPECT_NE(decoded.GetError().message.find(c.detail), std::string::npos)
            << c.name << ": " << decoded.GetError().message;
    }
}

}  // namespace
}  // namespace stackfort::test
