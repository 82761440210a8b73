/*
 * Checks that ResetAll runs the functions given to AddReset, and that it puts the log, the data
 * folder and the settings back as they were at the start. The first test records calls in a shared
 * list, the second changes each service and then looks for traces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"
#include "engine/services/SettingsStore.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

// Shared at file level because the resets are plain functions and cannot carry a list of their
// own.
std::vector<std::string> calls;
void First() {
    calls.push_back("first");
}
void Second() {
    calls.push_back("second");
}

TEST(ProcessState, RunsEveryResetOnceInTheOrderAdded) {
    ProcessState::AddReset(&First);
    ProcessState::AddReset(&Second);
    // Added a second time on purpose: it must neither run twice nor move behind Second.
    ProcessState::AddReset(&First);
    calls.clear();

    ProcessState::ResetAll();

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(ProcessState, PutsTheServicesBackAsAtStartUp) {
    TempDirectory folder;
    const std::filesystem::path defaultData = DataDirectory::Path();
    SettingsStore::Current().SetInt("inMemory", 7);
    SettingsStore store;
    SettingsStore::SetCurrent(&store);
    DataDirectory::SetOverride(folder.Path() / "data");
    ASSERT_TRUE(Log::OpenFile(folder.Path() / "run.log"));

    ProcessState::ResetAll();
    Log::Info("after the reset");

    EXPECT_EQ(DataDirectory::Path(), defaultData);
    // The local store dies with this test, so Current must no longer refer to it.
    EXPECT_NE(&SettingsStore::Current(), &store);
    EXPECT_FALSE(SettingsStore::Current().HasKey("inMemory"));
    EXPECT_EQ(TextFile::Read(folder.Path() / "run.log").find("after the reset"), std::string::npos);
}

}  // namespace
}  // namespace engine
