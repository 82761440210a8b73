/*
 * Runs the whole game without a window, inside the test process, and checks what a run leaves on
 * disk: the settings, the save record, the log and the scene dump. Every run in a test uses the
 * same temporary directory, so a second run starts from the files the first one left. The tests
 * rely on that to damage a save between two runs and to compare two runs frame for frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameIdentity.h"
#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/GameComponents.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameMembers.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;

// The game as `stackfort --headless` runs it: the first scene of the build order with the
// boot component, on the shipped assets.
class HeadlessGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::EngineComponents::Register();
        GameComponents::Register();
    }

    int Run(std::uint64_t frames, const std::string& dump = {}) {
        engine::RunOptions options;
        options.headless = true;
        options.frames = frames;
        // The fixed seed gives every run the same random sequence, without which two scene dumps
        // could not be compared.
        options.seed = 11;
        options.dataDir = temp.Path().string();
        options.dumpScene = dump;
        const int code = engine::HeadlessRunner(options, GameIdentity()).Run();
        // The log is closed before control returns, so a test can read the complete file and the
        // directory can be removed.
        engine::Log::CloseFile();
        return code;
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value, which a function with a
    // result cannot do. A record that does not decode fails the test and comes back as a
    // default-constructed SaveGameData.
    SaveGameData SavedRecord() const {
        const auto bytes = engine::AtomicFile::ReadAll(temp.Path() / "savedGame.bin");
        EXPECT_TRUE(bytes) << (bytes ? "" : bytes.GetError());
        auto record = SaveGameCodec::Decode(std::span(*bytes));
        EXPECT_TRUE(record) << record.GetError().message;
        return record ? *record : SaveGameData{};
    }
    engine::TempDirectory temp;
};

TEST_F(HeadlessGameTest, FirstLaunchWritesTheSettingsAndTheDefaultRecord) {
    ASSERT_EQ(Run(1), 0);
    const auto settings = nlohmann::json::parse(engine::TextFile::Read(temp.Path() / "settings.json"));
    EXPECT_EQ(settings["firstTimeLoad"], 1);
    EXPECT_EQ(settings["fieldCount"], 48);
    EXPECT_EQ(settings["level"], 1);
    EXPECT_TRUE(SaveGameMembers::Equal(SavedRecord(), *DataController::DefaultRecord()));
}

TEST_F(HeadlessGameTest, DamagedSaveIsKeptAsideAndTheGameStartsAsAFirstLaunch) {
    ASSERT_EQ(Run(1), 0);
    // Overwrites the valid save of the first run, so the second run meets a file that exists but
    // cannot be decoded.
    engine::TextFile::Write(temp.Path() / "savedGame.bin", "not a save at all");
    ASSERT_EQ(Run(1), 0);
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(temp.Path())) {
        // Only the start of the name is matched, as the rest is not fixed. The count must be
        // exactly one, and the content must be the damaged bytes unchanged.
        if (entry.path().filename().string().starts_with("savedGame.bin.damaged-")) {
            ++kept;
            EXPECT_EQ(engine::TextFile::Read(entry.path()), "not a save at all");
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(SaveGameMembers::Equal(SavedRecord(), *DataController::DefaultRecord()));
    const std::string log = engine::TextFile::Read(temp.Path() / "stackfort.log");
    EXPECT_NE(log.find((temp.Path() / "savedGame.bin").string()), std::string::npos);
}

TEST_F(HeadlessGameTest, TheFirstSceneRunsTheSameTwiceWithOneSeed) {
    // Two dump names, so that the second run does not overwrite the result it is compared with.
    const std::string a = (temp.Path() / "a.json").string();
    const std::string b = (temp.Path() / "b.json").string();
    ASSERT_EQ(Run(600, a), 0);
    EXPECT_EQ(GameManager::instance, nullptr);  // gone with its world
    ASSERT_EQ(Run(600, b), 0);
    EXPECT_EQ(engine::TextFile::Read(a), engine::TextFile::Read(b));
}

}  // namespace
}  // namespace stackfort
