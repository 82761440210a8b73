/*
 * Checks how the data folder is chosen: an override first, then XDG_DATA_HOME, then .local/share
 * under HOME, and last a folder in the current directory. The override, the folder name and the
 * environment belong to the whole process, so the tests change them through scoped objects or
 * clear them by hand. An override hides the other sources, so it has to be cleared before they can
 * be checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/services/DataDirectory.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

struct Resolution {
    const char* name;
    // nullopt leaves the variable unset, which is a different case from one set to an empty text.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  // relative paths are under the current folder
};

// GoogleTest finds this overload through the namespace of its argument and prints the case name
// instead of the raw bytes.
void PrintTo(const Resolution& resolution, std::ostream* out) {
    *out << resolution.name;
}

// The folder name is the product's; a test names one of its own and puts the default back.
class ScopedFolderName {
public:
    explicit ScopedFolderName(std::string name) { DataDirectory::SetFolderName(std::move(name)); }
    // Goes back to the default and not to the name set before, so these objects must not be
    // nested.
    ~ScopedFolderName() { DataDirectory::SetFolderName(""); }
};

// The member is built before the test body and destroyed after it, so the folder name holds for
// the whole case.
class DataDirectoryResolutionTest : public ::testing::TestWithParam<Resolution> {
    ScopedFolderName folder_{"islands"};
};

TEST_P(DataDirectoryResolutionTest, PicksTheFirstUsableLocation) {
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedEnvironmentVariable home("HOME", GetParam().home);
    DataDirectory::ClearOverride();

    // "/xdg/data/islands" is compared as it stands, while "islands-data" is first put under the
    // current folder.
    const std::filesystem::path expected(GetParam().expected);
    EXPECT_EQ(DataDirectory::Path(),
              expected.is_absolute() ? expected : std::filesystem::current_path() / expected);
}

// Empty and relative values must be passed over like unset ones. The lambda makes the case name
// part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirectoryResolutionTest,
    ::testing::Values(Resolution{"Xdg", "/xdg/data", "/home/p", "/xdg/data/islands"},
                      Resolution{"RelativeXdgIgnored", "data", "/home/p", "/home/p/.local/share/islands"},
                      Resolution{"EmptyXdgIgnored", "", "/home/p", "/home/p/.local/share/islands"},
                      Resolution{"NoXdg", std::nullopt, "/home/p", "/home/p/.local/share/islands"},
                      Resolution{"NothingSet", std::nullopt, std::nullopt, "islands-data"},
                      Resolution{"RelativeHomeIgnored", std::nullopt, "home", "islands-data"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DataDirectoryTest, FolderNameDefaultsToGameAndAnEmptyOneRestoresIt) {
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", "/xdg/data");
    DataDirectory::ClearOverride();
    EXPECT_EQ(DataDirectory::Path(), "/xdg/data/game");
    {
        ScopedFolderName folder("islands");
        EXPECT_EQ(DataDirectory::Path(), "/xdg/data/islands");
    }
    EXPECT_EQ(DataDirectory::Path(), "/xdg/data/game");
}

TEST(DataDirectoryTest, OverrideWinsAndIsMadeAbsolute) {
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", "/xdg/data");
    ScopedFolderName folder("islands");

    // The override is the complete path: the folder name is not added to it.
    DataDirectory::SetOverride("/games/islands");
    EXPECT_EQ(DataDirectory::Path(), "/games/islands");
    DataDirectory::SetOverride("saves");
    EXPECT_EQ(DataDirectory::Path(), std::filesystem::current_path() / "saves");
    DataDirectory::ClearOverride();
    EXPECT_EQ(DataDirectory::Path(), "/xdg/data/islands");
}

TEST(DataDirectoryTest, CreateMakesNestedFoldersAndRefusesAFile) {
    TempDirectory dir;
    const auto nested = dir.Path() / "a" / "b";

    EXPECT_FALSE(DataDirectory::Exists(nested));
    EXPECT_TRUE(DataDirectory::Create(nested));
    EXPECT_TRUE(DataDirectory::Exists(nested));
    EXPECT_TRUE(DataDirectory::Create(nested));  // already there

    const auto file = dir.Path() / "file";
    TextFile::Write(file, "x");
    // Exists asks for a folder, so an ordinary file at the path does not count.
    EXPECT_FALSE(DataDirectory::Exists(file));
    const Status created = DataDirectory::Create(file);
    // Stops here on success, because the next line needs an error to read.
    ASSERT_FALSE(created);
    EXPECT_NE(created.GetError().find(file.string()), std::string::npos) << created.GetError();
}

}  // namespace
}  // namespace engine
