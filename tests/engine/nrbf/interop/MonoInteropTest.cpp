// Checks the codec against Mono's BinaryFormatter: files Mono writes read back as the same
// graph, rewrite byte for byte, and files the codec writes read back in Mono unchanged.
#include "../GraphDump.h"
#include "SaveRecordSample.h"

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/RecordView.h"
#include "engine/nrbf/Writer.h"

#include "tests/support/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace engine::nrbf::test {
namespace {

namespace fs = std::filesystem;

using CommandOutput = engine::CommandRunner::Output;

// Both program paths are wrapped in quotes so that spaces in them survive the shell. The arguments
// are appended as given, so a caller has to quote any path it passes, as MonoSample and MonoDump
// do.
CommandOutput RunInterop(const std::string& arguments) {
    return engine::CommandRunner::Run(std::string("\"") + NRBF_MONO + "\" \"" + NRBF_INTEROP_PROGRAM + "\" " +
                                      arguments);
}

// A file that cannot be opened gives an empty vector rather than an error, because the stream
// iterators are then at their end from the start. The braces still pick the iterator-range
// constructor, since stream iterators do not convert to bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps newline bytes from being translated on platforms that do so, and truncation
// drops what an earlier run left. The stream closes on return, so Mono can open the file straight
// afterwards.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path WorkFile(const std::string& name) {
    const fs::path dir = NRBF_INTEROP_WORK_DIR;
    fs::create_directories(dir);
    return dir / name;
}

// The file stays on disk under a name that tests rebuild to dump it again: tag "read" and kind
// "nulls" give "read-mono-nulls.bin". A separate tag per test keeps tests from overwriting each
// other's samples. The exit status is checked with EXPECT because gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::vector<std::uint8_t> MonoSample(const std::string& kind, const std::string& tag) {
    const fs::path path = WorkFile(tag + "-mono-" + kind + ".bin");
    const CommandOutput written = RunInterop("write-sample " + kind + " \"" + path.string() + "\"");
    EXPECT_EQ(written.status, 0) << written.text;
    return ReadFile(path);
}

// The returned text is compared as a whole, in one test with the output of DumpGraph, so both
// dumpers have to agree character for character.
std::string MonoDump(const fs::path& path) {
    const CommandOutput dump = RunInterop("read-dump \"" + path.string() + "\"");
    EXPECT_EQ(dump.status, 0) << "Mono could not read " << path << ": " << dump.text;
    return dump.text;
}

// A stream written without member types reads with the class descriptions of a typed one.
ReadOptions OptionsFor(const std::string& kind, const std::string& tag) {
    ReadOptions options;
    if (kind != "typeless") {
        return options;
    }
    // The extra "-typed" in the tag gives this helper sample its own file, such as
    // "read-typed-mono-default.bin", apart from the "read-mono-default.bin" of the default kind.
    auto typed = Reader::Read(MonoSample("default", tag + "-typed"));
    EXPECT_TRUE(typed.Ok());
    // EXPECT_TRUE records the failure but carries on, so this return is what keeps the loop below
    // from dereferencing a failed result.
    if (!typed) {
        return options;
    }
    // Many objects can point at one class description. Tracking the raw pointers adds each
    // description once, in the order in which the objects first use it.
    std::set<const ClassInfo*> seen;
    for (const Object& object : typed->Objects()) {
        if (const auto* instance = std::get_if<ClassObject>(&object);
            instance && seen.insert(instance->info.get()).second) {
            options.knownClasses.push_back(instance->info);
        }
    }
    return options;
}

class MonoSampleTest : public ::testing::TestWithParam<std::string> {};

// MonoSample has to run before MonoDump here, because it creates the file that the dump reads back
// by name.
TEST_P(MonoSampleTest, ReadsTheGraphMonoWrote) {
    const std::string kind = GetParam();
    const auto bytes = MonoSample(kind, "read");
    const auto document = Reader::Read(bytes, OptionsFor(kind, "read"));
    ASSERT_TRUE(document.Ok()) << document.GetError().ToString();
    EXPECT_EQ(DumpGraph(*document), MonoDump(WorkFile("read-mono-" + kind + ".bin")));
}

// Mono dumps both files, so DumpGraph plays no part in the result. Only the graphs are compared,
// not the bytes, which is why the typeless kind can take part although the rewritten file gains
// member types.
TEST_P(MonoSampleTest, MonoReadsTheSameGraphBackFromOurFile) {
    const std::string kind = GetParam();
    const auto bytes = MonoSample(kind, "back");
    const auto document = Reader::Read(bytes, OptionsFor(kind, "back"));
    ASSERT_TRUE(document.Ok()) << document.GetError().ToString();
    const auto written = Writer::Write(*document);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    const fs::path ours = WorkFile("back-ours-" + kind + ".bin");
    WriteFile(ours, *written);
    EXPECT_EQ(MonoDump(ours), MonoDump(WorkFile("back-mono-" + kind + ".bin")));
}

// The writer always records member types, so the typeless sample is not among these.
class MonoLayoutTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MonoLayoutTest, RewritesMonosLayoutByteForByte) {
    const std::string kind = GetParam();
    const auto bytes = MonoSample(kind, "bytes");
    const auto document = Reader::Read(bytes);
    ASSERT_TRUE(document.Ok()) << document.GetError().ToString();
    const auto written = Writer::Write(*document);
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    // Equal sizes are required first so that the loop's index is valid in both buffers.
    ASSERT_EQ(written->size(), bytes.size());
    // A byte loop that stops at the first mismatch reports its offset, which points to the record
    // at fault better than a printout of two whole buffers.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ((*written)[i], bytes[i]) << "first difference at byte " << i;
    }
}

// Tests are named after their kind instead of a number. gtest accepts only letters, digits and
// underscores here, so a new kind has to keep to those.
std::string KindName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonoSampleTest,
                         ::testing::Values("default", "spare", "nulls", "floats", "negative", "empty",
                                           "legacy", "typeless", "zoo"),
                         KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, MonoLayoutTest,
                         ::testing::Values("default", "spare", "nulls", "floats", "negative", "empty",
                                           "legacy", "zoo"),
                         KindName);

TEST(MonoInteropTest, RecordBuiltFromScratchIsWhatMonoWrites) {
    const auto mono = MonoSample("default", "built");
    const auto written = Writer::Write(SaveRecordSample::BuildDefault());
    ASSERT_TRUE(written.Ok()) << written.GetError().ToString();
    // EXPECT lets the test go on after a byte mismatch, so the dumps below still show whether the
    // graph differs too or just its layout.
    EXPECT_EQ(*written, mono);
    const fs::path ours = WorkFile("built-ours-default.bin");
    WriteFile(ours, *written);
    EXPECT_EQ(MonoDump(ours), MonoDump(WorkFile("built-mono-default.bin")));
}

TEST(MonoInteropTest, RecordsMonoWroteMapMemberByMember) {
    const auto spare = Reader::Read(MonoSample("spare", "map"));
    ASSERT_TRUE(spare.Ok()) << spare.GetError().ToString();
    const auto record = RecordView::Root(*spare);
    ASSERT_TRUE(record.Ok());
    // The first dereference unwraps the result and the second the optional inside it, which is
    // empty for a null member.
    EXPECT_EQ(**record->PrimitiveList<std::int32_t>("playerUpgradeLevels"),
              (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(**record->PrimitiveList<std::int32_t>("areaCosts"),
              (std::vector<std::int32_t>{0, 150, 600, 2000}));
    // The list holds three items, as checked above, but its backing array has 16 slots. Reading
    // the list must therefore stop at its count and not return the spare slots.
    const auto levels = GenericList::Read(*spare, *record->Find("playerUpgradeLevels"));
    EXPECT_EQ((*levels)->items->elements.size(), 16U);
    EXPECT_EQ((*record->ClassList("brokenPartRotations"))->size(), 5U);
    EXPECT_EQ(*record->Primitive<float>("exp"), 3.625F);

    const auto legacy = Reader::Read(MonoSample("legacy", "map"));
    ASSERT_TRUE(legacy.Ok()) << legacy.GetError().ToString();
    // This older record has another class name and a different set of members, so code that reads
    // it has to ask Has() before relying on a member such as "baseBroken".
    const auto old = RecordView::Root(*legacy);
    EXPECT_EQ(old->ClassName(), "Legacy.SaveGameData");
    EXPECT_EQ(old->Object().info->members.size(), 26U);
    EXPECT_TRUE(old->Has("timerStarted"));
    EXPECT_FALSE(old->Has("baseBroken"));
    EXPECT_EQ(*old->Primitive<bool>("timerStarted"), true);

    const auto nulls = Reader::Read(MonoSample("nulls", "map"));
    ASSERT_TRUE(nulls.Ok()) << nulls.GetError().ToString();
    const auto holes = RecordView::Root(*nulls);
    // A null member is not an error: the lookup succeeds and hands back an empty optional, for
    // lists, plain arrays and class lists alike.
    EXPECT_FALSE(holes->PrimitiveList<std::int32_t>("playerUpgradeLevels")->has_value());
    EXPECT_FALSE(holes->PrimitiveArray<float>("moneySpawnRate")->has_value());
    EXPECT_FALSE(holes->ClassList("brokenPartPositions")->has_value());
}

}  // namespace
}  // namespace engine::nrbf::test
