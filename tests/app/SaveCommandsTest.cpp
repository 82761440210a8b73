/*
 * Runs the save subcommands dump, check, load and migrate inside the test process and checks their
 * exit codes, their two output streams and the files they leave. The fixture gives a test its own
 * temporary folder; the test writes input there through SaveGameCodec or SaveGameJson, hands
 * command line arguments to Run, and decodes or compares what came out. Run parses first and
 * starts a command only when parsing has not already settled the exit code. The data directory
 * override and the assets root are process-wide, so TearDown clears the first and the test that
 * passes --assets puts the second back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveCommands.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "engine/resources/Resources.h"
#include "engine/runner/CommandLine.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/core/DataController.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameJson.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;

// An empty exitCode means that neither the parser nor a save command claimed the arguments, as
// with `--headless --frames 1`. The two strings hold what the command wrote to the streams it was
// given.
struct Outcome {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        std::string pattern = (fs::temp_directory_path() / "stackfort-commands-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be a writable string, and root_
        // can take the path only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        engine::DataDirectory::ClearOverride();
        // The overload with an error code keeps a failed deletion from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // `stackfort ARGS...` as far as the save commands go.
    Outcome Run(std::vector<std::string> args) {
        // The parser expects the program name as argv[0]. It has to go in before the pointers
        // below are taken, since inserting moves the strings they would point to.
        args.insert(args.begin(), "stackfort");
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        CLI::App app{"test", "stackfort"};
        engine::RunOptions options;
        engine::CommandLine::AddRunOptions(app, options);
        std::ostringstream out;
        std::ostringstream err;
        SaveCommands commands(out, err);
        // The subcommands must be registered before Parse, or their names would be rejected as
        // unknown arguments.
        commands.Add(app);
        Outcome outcome;
        outcome.exitCode = engine::CommandLine::Parse(app, static_cast<int>(argv.size()), argv.data());
        // Parse returns a code when it ends the matter itself, such as 2 for a missing argument.
        // Otherwise the command runs, and its own result may still be empty when no save command
        // was given.
        if (!outcome.exitCode) {
            outcome.exitCode = commands.Run(options);
        }
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    fs::path Path(const std::string& name) const { return root_ / name; }
    std::string Dir() const { return (root_ / "data").string(); }
    // The save that dump and load use when `--data-dir` is Dir() and no save path is given.
    fs::path PlayersSave() const { return root_ / "data" / "savedGame.bin"; }

    // Creates the parent folders first, because the data folder does not exist when a test starts.
    // The stream closes on return, so a following Run sees the whole file.
    static void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::trunc) << text;
    }
    // A file that cannot be opened gives an empty vector, which then fails a comparison with
    // expected bytes instead of stopping the test.
    static std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // A file that does not decode is recorded as a test failure and yields an empty record, so the
    // caller can go on comparing. `present`, when given, receives which members the file held.
    static SaveGameData Decode(const fs::path& path, SaveGameCodec::Present* present = nullptr) {
        auto record = SaveGameCodec::Decode(ReadBytes(path), present);
        EXPECT_TRUE(record.Ok()) << record.GetError().message;
        return record.Ok() ? *record : SaveGameData{};
    }

    // A played game: fractions, negatives and the edges of float a JSON round trip must keep.
    static SaveGameData PlayedRecord() {
        // The default record is shared and its lists are held by pointer. Without a deep copy, the
        // edit through front() below would change the defaults that the migrate test compares
        // with.
        SaveGameData record = SaveGameMembers::DeepCopy(*DataController::DefaultRecord());
        // One third has no finite decimal form, 16777217 is 2^24 + 1 and rounds to 16777216 as a
        // float, and -0.0 must keep its sign. JSON has no number for infinity or NaN, so those two
        // test the encoding around it.
        record.moneySpawnRate =
            MakeList<float>({0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::denorm_min(), -0.0f,
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()});
        record.mainCounter = -42.5f;
        record.exp = 7.3000001f;
        record.lastIslandIndex = -1;
        record.areaCosts =
            MakeList<std::int32_t>({std::numeric_limits<std::int32_t>::min(), -1, 0, 2147483647});
        // A null list is not the same as an empty one: dump has to print it as null, and reading
        // back must restore the null.
        record.turretCosts3 = nullptr;
        // Relies on the default record having at least one rotation, since front() on an empty
        // list is undefined.
        record.brokenPartRotations->front() = {0.333333343f, -0.1f, 1e-30f, -0.7071068f};
        return record;
    }

    // The first release's file: the record class holds members 0 to 25 only.
    static std::vector<std::uint8_t> FirstReleaseFile(const SaveGameData& record) {
        // Goes through the generic document reader because the codec writes the full member list.
        // The file is encoded whole, read back as a document, shortened and written again.
        auto document = engine::nrbf::Reader::Read(SaveGameCodec::Encode(record));
        EXPECT_TRUE(document.Ok());
        engine::nrbf::ClassObject& root = *document->GetClass(*document->Root());
        // The class description is held by shared pointer, so a copy is cut and swapped in,
        // leaving other holders of the original alone. Description and values are both cut to 26
        // so that they still match one to one.
        auto older = std::make_shared<engine::nrbf::ClassInfo>(*root.info);
        older->members.resize(26);
        root.info = older;
        root.values.resize(26);
        auto bytes = engine::nrbf::Writer::Write(*document);
        EXPECT_TRUE(bytes.Ok());
        return bytes.Ok() ? *bytes : std::vector<std::uint8_t>{};
    }

    fs::path root_;
};

TEST_F(SaveCommandsTest, DumpPrintsTheRecordAsJsonThatReadsBackExactly) {
    const SaveGameData record = PlayedRecord();
    WriteBytes(PlayersSave(), SaveGameCodec::Encode(record));

    const Outcome dumped = Run({"--data-dir", Dir(), "save", "dump"});

    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    // ordered_json keeps the keys as printed, which the order check needs; plain json would sort
    // them by name.
    const nlohmann::ordered_json dump = nlohmann::ordered_json::parse(dumped.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) {
        keys.push_back(key);
    }
    std::vector<std::string> order;
    for (const auto& member : SaveGameMembers::All()) {
        order.emplace_back(member.name);
    }
    EXPECT_EQ(keys, order);
    EXPECT_TRUE(dump["turretCosts3"].is_null());
    // Parsed as plain json, whose keys are sorted, so reading back cannot depend on the printed
    // order.
    const auto back = SaveGameJson::FromJson(nlohmann::json::parse(dumped.out));
    ASSERT_TRUE(back) << back.GetError();
    // The record holds a NaN, so this passes only because Equal counts a NaN as equal to another
    // NaN.
    EXPECT_TRUE(SaveGameMembers::Equal(*back, record)) << dumped.out;
}

TEST_F(SaveCommandsTest, DumpAndCheckReportAFileTheyCannotUse) {
    WriteBytes(Path("garbage.bin"), std::vector<std::uint8_t>(40, 0x55));
    WriteBytes(Path("truncated.bin"), [] {
        // Half of a valid stream starts correctly and breaks off, so the reason must give the byte
        // where reading failed, unlike the garbage file.
        auto bytes = SaveGameCodec::Encode(SaveGameData{});
        bytes.resize(bytes.size() / 2);
        return bytes;
    }());
    // Sparse: a file this size is refused before it is read into memory.
    WriteBytes(Path("huge.bin"), SaveGameCodec::Encode(SaveGameData{}));
    // The file grows to 17 MiB but still begins with a complete record, so its size is the only
    // ground for refusing it.
    std::filesystem::resize_file(Path("huge.bin"), std::uintmax_t{17} << 20);
    struct Case {
        std::string file;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{{Path("garbage.bin").string(), "not a save record"},
                                           {Path("truncated.bin").string(), "not a save record: at byte"},
                                           {Path("huge.bin").string(), "far more than a save record"},
                                           {Path("missing.bin").string(), "No such file"}}) {
        for (const char* command : {"dump", "check"}) {
            const Outcome outcome = Run({"save", command, c.file});
            EXPECT_EQ(outcome.exitCode, 1) << command << " " << c.file;
            // The complaint belongs on the error stream alone; anything on standard output could
            // be taken for a dump.
            EXPECT_EQ(outcome.out, "");
            EXPECT_NE(outcome.err.find(c.file), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        }
    }
}

// Members missing from an older file are not an error for check: it exits with 0 and reports how
// many of the 48 it found, here 48 and then 26.
TEST_F(SaveCommandsTest, CheckAcceptsRecordsOfEveryAge) {
    const SaveGameData record = PlayedRecord();
    WriteBytes(Path("full.bin"), SaveGameCodec::Encode(record));
    const Outcome full = Run({"save", "check", Path("full.bin").string()});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_NE(full.out.find("48 of the 48"), std::string::npos) << full.out;

    WriteBytes(Path("older.bin"), FirstReleaseFile(record));
    const Outcome older = Run({"save", "check", Path("older.bin").string()});
    EXPECT_EQ(older.exitCode, 0) << older.err;
    EXPECT_NE(older.out.find("26 of the 48"), std::string::npos) << older.out;
}

TEST_F(SaveCommandsTest, LoadWritesTheFileFromJsonAndMarksThePlayersSaveComplete) {
    const SaveGameData record = PlayedRecord();
    WriteText(Path("record.json"), SaveGameJson::ToJson(record).dump(2));

    // With a second path, load writes there. The `out` folder does not exist beforehand, so the
    // command has to create it.
    const Outcome elsewhere =
        Run({"save", "load", Path("record.json").string(), Path("out/copy.bin").string()});
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_TRUE(SaveGameMembers::Equal(Decode(Path("out/copy.bin")), record));
    EXPECT_EQ(ReadBytes(Path("out/copy.bin")), SaveGameCodec::Encode(record));

    // Without a second path, load writes the player's save and also sets the two values checked
    // below in settings.json beside it.
    const Outcome players = Run({"--data-dir", Dir(), "save", "load", Path("record.json").string()});
    ASSERT_EQ(players.exitCode, 0) << players.err;
    EXPECT_TRUE(SaveGameMembers::Equal(Decode(PlayersSave()), record));
    // Opened only after the run, so that it reads what the command stored.
    engine::SettingsStore settings(fs::path(Dir()) / "settings.json");
    EXPECT_EQ(settings.GetInt("firstTimeLoad"), 1);
    EXPECT_EQ(settings.GetInt("fieldCount"), 48);
}

TEST_F(SaveCommandsTest, LoadNamesTheBadMemberAndWritesNothing) {
    const nlohmann::ordered_json good = SaveGameJson::ToJson(PlayedRecord());
    struct Case {
        std::string name;
        std::function<std::string()> text;
        std::string reason;
    };
    // Builds a case's text from its own copy of the good record, so each edited case carries one
    // fault. The inner lambda captures by value because it is called later, when the edit passed
    // in as a temporary is gone.
    const auto edited = [&](const std::function<void(nlohmann::ordered_json&)>& edit) {
        return [good, edit] {
            nlohmann::ordered_json record = good;
            edit(record);
            return record.dump(2);
        };
    };
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits; 1e300 is far above the float
    // maximum of about 3.4e38. A missing member is refused here although check accepts it in a
    // binary file.
    const std::vector<Case> cases = {
        {"syntax", [] { return std::string("{\"playerUpgradeLevels\": [0, 0,"); }, "not valid JSON"},
        {"missing member", edited([](auto& j) { j.erase("baseRepairCounter"); }), "baseRepairCounter"},
        {"unknown member", edited([](auto& j) { j["coins"] = 4; }), "coins"},
        {"list item of another type", edited([](auto& j) { j["areaUnlocked"][2] = 1; }), "areaUnlocked"},
        {"int out of range", edited([](auto& j) { j["turretCosts2"][0] = 4294967296LL; }), "turretCosts2"},
        {"float out of range", edited([](auto& j) { j["exp"] = 1e300; }), "exp"},
        {"vector without z", edited([](auto& j) { j["brokenPartPositions"][1].erase("z"); }),
         "brokenPartPositions"},
    };
    // Three bytes that are no save record act as a marker: finding them unchanged after a failed
    // load shows that the old file was not touched.
    WriteBytes(PlayersSave(), {1, 2, 3});
    for (const Case& c : cases) {
        WriteText(Path("bad.json"), c.text());
        const Outcome outcome = Run({"--data-dir", Dir(), "save", "load", Path("bad.json").string()});
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << c.name << ": " << outcome.err;
        EXPECT_EQ(ReadBytes(PlayersSave()), (std::vector<std::uint8_t>{1, 2, 3})) << c.name;
        EXPECT_FALSE(fs::exists(fs::path(Dir()) / "settings.json")) << c.name;
    }
}

TEST_F(SaveCommandsTest, MigrateFillsTheMembersAFileLacksFromTheDefaultRecord) {
    const SaveGameData played = PlayedRecord();
    const SaveGameData& defaults = *DataController::DefaultRecord();
    WriteBytes(Path("older.bin"), FirstReleaseFile(played));

    const Outcome migrated =
        Run({"save", "migrate", Path("older.bin").string(), Path("out/full.bin").string()});

    ASSERT_EQ(migrated.exitCode, 0) << migrated.err;
    // The old file holds 26 of the 48 members, which leaves 22 to fill.
    EXPECT_NE(migrated.out.find("22 of them from the default record"), std::string::npos) << migrated.out;
    SaveGameCodec::Present present;
    const SaveGameData out = Decode(Path("out/full.bin"), &present);
    EXPECT_TRUE(present.all());
    // Copies one member at a time into otherwise empty records, so a mismatch names its member.
    // Index 25 is the last that must come from the played record, and index 26 the first from the
    // defaults.
    for (std::size_t i = 0; i < SaveGameMembers::kCount; ++i) {
        SaveGameData expected;
        SaveGameData actual;
        SaveGameMembers::CopyMember(i, i < 26 ? played : defaults, expected);
        SaveGameMembers::CopyMember(i, out, actual);
        EXPECT_TRUE(SaveGameMembers::Equal(actual, expected)) << SaveGameMembers::All()[i].name;
    }

    WriteBytes(Path("full.bin"), SaveGameCodec::Encode(played));
    const Outcome complete = Run({"save", "migrate", Path("full.bin").string(), Path("again.bin").string()});
    ASSERT_EQ(complete.exitCode, 0) << complete.err;
    // A file with nothing to fill must come out byte for byte the same.
    EXPECT_EQ(ReadBytes(Path("again.bin")), ReadBytes(Path("full.bin")));
}

TEST_F(SaveCommandsTest, MigrateWritesNothingWithoutTheDefaultRecordOrTheInput) {
    WriteBytes(Path("in.bin"), SaveGameCodec::Encode(PlayedRecord()));
    fs::create_directories(Path("no-assets"));
    // The input holds every member, yet migrate still fails when it cannot load the default
    // record.
    const Outcome noDefaults = Run({"--assets", Path("no-assets").string(), "save", "migrate",
                                    Path("in.bin").string(), Path("out.bin").string()});
    EXPECT_EQ(noDefaults.exitCode, 1);
    EXPECT_NE(noDefaults.err.find("Scriptables/DataBases"), std::string::npos) << noDefaults.err;
    EXPECT_FALSE(fs::exists(Path("out.bin")));

    // The `--assets` option above changed the assets root for the whole process. Putting it back
    // means the second run can fail only because of its absent input.
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    const Outcome noInput = Run({"save", "migrate", Path("absent.bin").string(), Path("out.bin").string()});
    EXPECT_EQ(noInput.exitCode, 1);
    EXPECT_NE(noInput.err.find("absent.bin"), std::string::npos) << noInput.err;
    EXPECT_FALSE(fs::exists(Path("out.bin")));
}

// Exit code 2 marks a command line that is incomplete, against 1 for a command that ran and
// failed. Without a save command the result stays empty, which leaves the caller free to start the
// game.
TEST_F(SaveCommandsTest, OnlyASaveCommandRunsAndEachNeedsItsArguments) {
    EXPECT_EQ(Run({"--headless", "--frames", "1"}).exitCode, std::nullopt);
    EXPECT_EQ(Run({"save"}).exitCode, 2);
    EXPECT_EQ(Run({"save", "check"}).exitCode, 2);
    EXPECT_EQ(Run({"save", "migrate", "in.bin"}).exitCode, 2);
    EXPECT_EQ(Run({"save", "load"}).exitCode, 2);
}

}  // namespace
}  // namespace stackfort
