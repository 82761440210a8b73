// The save file against the platform's own serializer, with the record in a library named as
// the game's: files it writes read here to the record it holds, and files written here read
// back there with every member equal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/DataController.h"
#include "game/save/SaveGameCodec.h"
#include "tests/game/save/MonoProgram.h"
#include "tests/game/save/TestRecords.h"

namespace stackfort::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A sample record as Mono writes it; `tag` keeps the files of tests run side by side apart.
fs::path MonoFile(const std::string& kind, const std::string& tag) {
    const fs::path path = MonoProgram::WorkFile(tag + "-mono-" + kind + ".bin");
    const auto written = MonoProgram::Game("write " + kind + " " + MonoProgram::Quoted(path));
    EXPECT_EQ(written.status, 0) << written.text;
    return path;
}

std::string MonoDump(const fs::path& path) {
    const auto dump = MonoProgram::Game("dump " + MonoProgram::Quoted(path));
    EXPECT_EQ(dump.status, 0) << "Mono could not read " << path << ": " << dump.text;
    return dump.text;
}

SaveGameData Decoded(const fs::path& path, SaveGameCodec::Present* present = nullptr) {
    auto record = SaveGameCodec::Decode(ReadFile(path), present);
    EXPECT_TRUE(record.Ok()) << path << ": " << record.GetError().message;
    return record.Ok() ? *record : SaveGameData{};
}

class MonoSaveInteropTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MonoSaveInteropTest, AFileMonoWroteReadsAsTheRecordMonoHeld) {
    const fs::path mono = MonoFile(GetParam(), "read");
    SaveGameCodec::Present present;
    const SaveGameData record = Decoded(mono, &present);
    EXPECT_EQ(DumpRecord(record), MonoDump(mono));
    EXPECT_EQ(present.count(), GetParam() == "legacy" ? 26U : 48U);
}

TEST_P(MonoSaveInteropTest, MonoReadsOurFileBackWithEveryMemberEqual) {
    const fs::path mono = MonoFile(GetParam(), "back");
    const fs::path ours = MonoProgram::WorkFile("back-ours-" + GetParam() + ".bin");
    WriteFile(ours, SaveGameCodec::Encode(Decoded(mono)));
    EXPECT_EQ(MonoDump(ours), MonoDump(mono));
}

std::string KindName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonoSaveInteropTest,
                         ::testing::Values("default", "spare", "nulls", "floats", "negative", "empty",
                                           "legacy"),
                         KindName);

// Lists that Mono filled one Add at a time are laid out as the game writes every list.
TEST(MonoSaveLayoutTest, OurBytesAreMonosForRecordsOfListsFilledByAdds) {
    for (const char* kind : {"default", "nulls", "negative", "empty"}) {
        const fs::path file = MonoFile(kind, "bytes");
        EXPECT_EQ(SaveGameCodec::Encode(Decoded(file)), ReadFile(file)) << kind;
    }
}

TEST(MonoSaveLayoutTest, MonoReadsTheGamesDefaultRecordAsTheGameHoldsIt) {
    const SaveGameData* defaults = DataController::DefaultRecord();
    ASSERT_NE(defaults, nullptr);
    const fs::path ours = MonoProgram::WorkFile("default-record-ours.bin");
    WriteFile(ours, SaveGameCodec::Encode(*defaults));
    EXPECT_EQ(MonoDump(ours), DumpRecord(*defaults));
}

TEST(MonoSaveLayoutTest, RecordsOfAnotherLibraryReadOnBothSides) {
    const fs::path game = MonoFile("default", "library");
    for (const char* kind : {"default", "typeless"}) {
        const fs::path foreign = MonoProgram::WorkFile(std::string("library-other-") + kind + ".bin");
        const auto written =
            MonoProgram::Engine(std::string("write-sample ") + kind + " " + MonoProgram::Quoted(foreign));
        ASSERT_EQ(written.status, 0) << written.text;
        EXPECT_EQ(DumpRecord(Decoded(foreign)), DumpRecord(Decoded(game))) << kind;
        EXPECT_EQ(MonoDump(foreign), MonoDump(game)) << kind;
    }
}

}  // namespace
}  // namespace stackfort::test
