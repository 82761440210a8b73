/*
 * Runs sessions of an empty scene under an invented product identity and checks where the log
 * lands, when the service hooks fire and which path supplies the collision matrix. The fixture
 * writes its own assets into a temporary folder and fills in the options and identity, which each
 * test adjusts before it builds a RunSession. Log, data folder and identity are process-wide, so
 * TearDown puts them back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/runner/AppIdentity.h"
#include "engine/runner/RunSession.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/Version.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

// A run of an empty scene under a product's identity, in assets of its own with a broken
// collision matrix at Rules/Layers.
class AppIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        std::filesystem::create_directories(assets.Path() / "Scenes");
        std::filesystem::create_directories(assets.Path() / "Rules");
        TextFile::Write(assets.Path() / "Scenes/Empty.json", R"({"name": "Empty", "objects": []})");
        TextFile::Write(assets.Path() / "Rules/Layers.json", R"({"layers": 5})");
        options.scene = "Scenes/Empty";
        options.assetsDir = assets.Path().string();
        options.seed = 9;
        options.analytics = "events.jsonl";
        identity.name = "Islands";
        identity.dataFolderName = "islands";
        identity.logFileName = "islands.log";
    }
    void TearDown() override {
        // The log is closed here because the temporary folders are deleted after TearDown, when
        // the fixture's members are destroyed.
        Log::CloseFile();
        Log::SetEcho(true);
        DataDirectory::ClearOverride();
        // Applying a default identity replaces the one a run has put in place.
        AppIdentity{}.Apply();
    }

    TempDirectory assets;
    TempDirectory home;
    RunOptions options;
    AppIdentity identity;
};

TEST_F(AppIdentityTest, TheRunKeepsItsLogInTheProductsDataFolderAndStartsAndStopsItsServices) {
    // With no data folder in the options, the run derives one from this variable, giving
    // islands/islands.log under home.
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", home.Path().string());
    int started = 0;
    int stopped = 0;
    std::string analyticsSeen;
    // The hooks capture local variables by reference, so those have to outlive the session.
    identity.startServices = [&](const RunOptions& run) {
        ++started;
        analyticsSeen = run.analytics;
    };
    identity.stopServices = [&] { ++stopped; };
    {
        RunSession session(options, identity);
        ASSERT_EQ(session.Start(AudioMode::Silent, false), std::nullopt);
        session.Step(1.0 / 60.0);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(analyticsSeen, "events.jsonl");
        EXPECT_EQ(stopped, 0);
    }
    // The count goes from 0 to 1 when the block ends, so it is the session's destruction that
    // stops the services.
    EXPECT_EQ(stopped, 1);
    // Closed before reading, so that no buffered line is missing from the text.
    Log::CloseFile();
    const std::string log = TextFile::Read(home.Path() / "islands" / "islands.log");
    EXPECT_NE(log.find("Islands " + Version::Described() + ", random seed 9"), std::string::npos) << log;
}

TEST_F(AppIdentityTest, TheCollisionMatrixIsReadFromTheIdentitysPathOnly) {
    options.dataDir = (home.Path() / "data").string();
    struct Case {
        const char* path;
        std::optional<int> exitCode;
    };
    // The broken matrix file exists in all three cases, so exit code 1 tells that it was read. An
    // empty path must not fall back to it, and a path without a file is no error.
    for (const Case& c :
         {Case{"Rules/Layers", 1}, Case{"", std::nullopt}, Case{"Rules/Missing", std::nullopt}}) {
        SCOPED_TRACE(c.path);
        identity.collisionMatrixPath = c.path;
        RunSession session(options, identity);
        EXPECT_EQ(session.Start(AudioMode::Silent, false), c.exitCode);
    }
}

}  // namespace
}  // namespace engine
