#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/CommandRunner.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {
namespace {

namespace fs = std::filesystem;

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `cmake --install` into a fresh prefix, then the installed game run headless from a folder of
// its own, with no asset variable: it must find its assets next to itself, not in the source
// tree, and play into the game scene.
TEST(InstallTest, TheInstalledGameRunsFromAnywhereOnItsOwnAssets) {
    engine::TempDirectory temp;
    const fs::path prefix = temp.Path() / "prefix";
    const auto installed =
        engine::CommandRunner::Run(std::string(CMAKE_EXECUTABLE) + " --install '" + STACKFORT_BUILD_DIR +
                                   "' --prefix '" + prefix.string() + "' 2>&1");
    ASSERT_EQ(ExitCode(installed.status), 0) << installed.text;

    const fs::path game = prefix / "bin" / "stackfort";
    const fs::path assets = prefix / "share" / "stackfort" / "assets";
    for (const fs::path& file :
         {game, assets / "Scenes" / "Game.json", assets / "Scenes" / "Loading.json",
          prefix / "share" / "applications" / "stackfort.desktop",
          prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "stackfort.png"}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    const std::string entry = engine::TextFile::Read(prefix / "share" / "applications" / "stackfort.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Stackfort\n",
                             "\nExec=stackfort\n", "\nIcon=stackfort\n", "\nCategories=Game;"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    // A PNG of 256 x 256 pixels, as the folder it sits in says.
    const std::string icon =
        engine::TextFile::Read(prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "stackfort.png");
    ASSERT_GT(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8));

    const fs::path elsewhere = temp.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    const auto run = engine::CommandRunner::Run(
        "cd '" + elsewhere.string() + "' && env -u STACKFORT_ASSETS '" + game.string() +
        "' --headless --seconds 4 --data-dir data --dump-scene scene.json 2>&1");
    ASSERT_EQ(ExitCode(run.status), 0) << run.text;
    EXPECT_NE(run.text.find("[info] assets from " + assets.string() + "\n"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("[error]"), std::string::npos) << run.text;
    const std::string dump = engine::TextFile::Read(elsewhere / "scene.json");
    EXPECT_NE(dump.find("\"Player\""), std::string::npos) << "the game scene is running";
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "data" / "savedGame.bin"));
}

}  // namespace
}  // namespace stackfort::test
