/*
 * Checks that a file write either replaces the whole file or leaves the old one untouched, and
 * that files can be set aside and abandoned temporaries cleared. Each test works in a temporary
 * folder of its own and often compares the names in it as well, because a forgotten temporary
 * would not show in the file's contents. Results convert to bool and carry an error text on
 * failure, which has to name the file. Some expected reasons, such as "File too large", are the
 * system's own wording.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/AtomicFile.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TextFile.h"

namespace engine {
namespace {

// Lists one folder without descending into it. The names are sorted because directory iteration
// has no fixed order.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "settings.json.damaged-YYYYmmdd-HHMMSS", optionally followed by "-N".
bool IsDamagedName(std::string_view name) {
    constexpr std::string_view kPrefix = "settings.json.damaged-";
    // A pattern in which d stands for one digit and the dash for itself, so 20260101-000000 fits.
    constexpr std::string_view kStamp = "dddddddd-dddddd";
    // The length is checked first, so that the loop below cannot read past the end of the name.
    if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kStamp.size()) {
        return false;
    }
    name.remove_prefix(kPrefix.size());
    for (std::size_t i = 0; i < kStamp.size(); ++i) {
        // The cast matters: isdigit is undefined for a negative char.
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (kStamp[i] == 'd' ? !digit : name[i] != '-') {
            return false;
        }
    }
    name.remove_prefix(kStamp.size());
    if (name.empty()) {
        return true;
    }
    // What is left has to be a dash with at least one digit: "-2" passes, a lone "-" does not.
    return name.size() > 1 && name[0] == '-' && std::all_of(name.begin() + 1, name.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

TEST(AtomicFileTest, WritesBytesIntoNewFoldersAndReadsThemBack) {
    TempDirectory dir;
    // Neither a nor b exists yet, so the write has to create both.
    const auto file = dir.Path() / "a" / "b" / "save.bin";
    // Zero bytes, 0xff and a newline would expose handling as text, and the last zero would be
    // lost if the data were taken for a C string.
    const std::vector<std::byte> bytes{std::byte{0}, std::byte{0xff}, std::byte{'\n'}, std::byte{0}};

    const Status written = AtomicFile::Write(file, bytes);
    ASSERT_TRUE(written) << written.GetError();
    const auto read = AtomicFile::ReadAll(file);
    ASSERT_TRUE(read) << read.GetError();
    EXPECT_EQ(*read, bytes);
    EXPECT_EQ(NamesIn(file.parent_path()), std::vector<std::string>{"save.bin"});
}

TEST(AtomicFileTest, ReplacesOldContentsLeavingNoTemporary) {
    TempDirectory dir;
    const auto file = dir.Path() / "settings.json";
    // The old text is the longer one, so overwriting it without cutting it off would leave its
    // tail behind "new".
    TextFile::Write(file, "a much longer old text than the new one");

    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("new")));
    EXPECT_EQ(TextFile::Read(file), "new");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"settings.json"});
}

TEST(AtomicFileTest, FailedWriteKeepsOldFileWholeAndRemovesTemporary) {
    TempDirectory dir;
    const auto file = dir.Path() / "save.bin";
    TextFile::Write(file, "old contents");
    std::string error;
    {
        // Four bytes fit while the new contents need 22, so the write breaks off part way. The
        // block lifts the limit again before the checks, and the error is copied out because the
        // result ends with the block.
        ScopedFileSizeLimit limit(4);  // the new contents cannot be written in full
        const Status written = AtomicFile::Write(file, std::string_view("new contents, too long"));
        ASSERT_FALSE(written);
        error = written.GetError();
    }
    EXPECT_EQ(TextFile::Read(file), "old contents");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"save.bin"});
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
}

// setUp prepares the folder and returns the path to write to; reason is a fragment of the expected
// error.
struct WriteFailure {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> setUp;
    const char* reason;
};

// GoogleTest finds this function by its name and argument type and prints the case's name in
// messages; without it the struct would appear as raw bytes.
void PrintTo(const WriteFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class AtomicFileWriteFailureTest : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(AtomicFileWriteFailureTest, NamesFileAndReasonAndLeavesTargetAlone) {
    TempDirectory dir;
    const auto target = GetParam().setUp(dir.Path());
    // Taken after setUp, so that the files it made count as already there.
    const auto before = NamesIn(dir.Path());

    const Status written = AtomicFile::Write(target, std::string_view("{}"));
    ASSERT_FALSE(written);
    const std::string& error = written.GetError();
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(NamesIn(dir.Path()), before);
}

// In the last case, dir / "" ends in a separator and therefore has no file name to write to.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileWriteFailureTest,
    ::testing::Values(WriteFailure{"TargetIsFolder",
                                   [](const std::filesystem::path& dir) {
                                       std::filesystem::create_directories(dir / "settings.json" / "inside");
                                       return dir / "settings.json";
                                   },
                                   "Is a directory"},
                      WriteFailure{"ParentIsFile",
                                   [](const std::filesystem::path& dir) {
                                       // A plain file stands where the target's folder would have
                                       // to be.
                                       TextFile::Write(dir / "plain", "keep");
                                       return dir / "plain" / "settings.json";
                                   },
                                   "Not a directory"},
                      WriteFailure{"NoFileName", [](const std::filesystem::path& dir) { return dir / ""; },
                                   "no file"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AtomicFileTest, ReadingMissingFileNamesIt) {
    TempDirectory dir;
    const auto file = dir.Path() / "missing.bin";

    const auto read = AtomicFile::ReadAll(file);
    ASSERT_FALSE(read);
    const std::string& error = read.GetError();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(AtomicFileTest, MoveAsideKeepsEveryDamagedCopy) {
    TempDirectory dir;
    const auto file = dir.Path() / "settings.json";

    TextFile::Write(file, "first");
    const auto firstMove = AtomicFile::MoveAside(file, "damaged");
    TextFile::Write(file, "second");
    // Both moves usually fall within the same second, when the time stamp alone gives the same
    // name twice. The second must then get a further number and not replace the first copy.
    const auto secondMove = AtomicFile::MoveAside(file, "damaged");

    ASSERT_TRUE(firstMove) << firstMove.GetError();
    ASSERT_TRUE(secondMove) << secondMove.GetError();
    const std::filesystem::path& firstAside = *firstMove;
    const std::filesystem::path& secondAside = *secondMove;
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(firstAside.parent_path(), dir.Path());
    EXPECT_TRUE(IsDamagedName(firstAside.filename().string())) << firstAside;
    EXPECT_TRUE(IsDamagedName(secondAside.filename().string())) << secondAside;
    EXPECT_EQ(TextFile::Read(firstAside), "first");
    EXPECT_EQ(TextFile::Read(secondAside), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(AtomicFileTest, MoveAsideOfMissingFileFailsNamingIt) {
    TempDirectory dir;
    const auto file = dir.Path() / "missing.json";

    const auto moved = AtomicFile::MoveAside(file, "damaged");
    ASSERT_FALSE(moved);
    const std::string& error = moved.GetError();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // A failed move leaves no empty file or other trace in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A copy aside leaves the file in place, two copies in one second get two names, and a later
// atomic write of the file leaves every copy as it was.
TEST(AtomicFileTest, CopyAsideKeepsTheFileAndEveryCopy) {
    TempDirectory dir;
    const auto file = dir.Path() / "savedGame.bin";
    TextFile::Write(file, "first");

    // Unlike MoveAside, the original stays, so the second copy can be made without writing the
    // file again.
    const auto firstCopy = AtomicFile::CopyAside(file, "without-settings");
    const auto secondCopy = AtomicFile::CopyAside(file, "without-settings");
    ASSERT_TRUE(firstCopy) << firstCopy.GetError();
    ASSERT_TRUE(secondCopy) << secondCopy.GetError();
    EXPECT_NE(*firstCopy, *secondCopy);
    EXPECT_TRUE(firstCopy->filename().string().starts_with("savedGame.bin.without-settings-")) << *firstCopy;
    EXPECT_EQ(TextFile::Read(file), "first");

    // Rewriting the file would reveal a copy that still shares its storage with the original.
    ASSERT_TRUE(AtomicFile::Write(file, std::string_view("second")));
    EXPECT_EQ(TextFile::Read(file), "second");
    EXPECT_EQ(TextFile::Read(*firstCopy), "first");
    EXPECT_EQ(TextFile::Read(*secondCopy), "first");

    const auto missing = AtomicFile::CopyAside(dir.Path() / "missing.bin", "without-settings");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.GetError().find("missing.bin"), std::string::npos) << missing.GetError();
}

// The id of a process that has ended.
pid_t EndedProcess() {
    // The child leaves through _exit, which skips exit handlers and does not flush output buffers
    // inherited from the test. The parent has to wait for it, since an ended child keeps its
    // process id in use until it is collected.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFileTest, RemovesOnlyTheTemporariesOfKilledWritesOfThatFile) {
    TempDirectory dir;
    const auto file = dir.Path() / "savedGame.bin";
    const std::string ended = std::to_string(EndedProcess());
    // The parent process is used as a foreign writer that is still running.
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    // A temporary is named with a leading dot, the file's name, ".tmp-", a process id, a dash and
    // a number. It is removed if that process has ended or is the calling one. The near misses
    // that must stay lack the dot, the number or the id, or have a letter for the number.
    const std::vector<Case> cases = {
        {".savedGame.bin.tmp-" + ended + "-0", true},
        {".savedGame.bin.tmp-" + ended + "-17", true},
        {".savedGame.bin.tmp-" + own + "-3", true},
        {".savedGame.bin.tmp-" + running + "-1", false},  // another writer may be at work
        {".settings.json.tmp-" + ended + "-0", false},    // another file's
        {"savedGame.bin.tmp-" + ended + "-0", false},
        {".savedGame.bin.tmp-" + ended, false},
        {".savedGame.bin.tmp-" + ended + "-x", false},
        {".savedGame.bin.tmp--0", false},
        {"savedGame.bin", false},
        {"savedGame.bin.damaged-20260101-000000", false},
    };
    for (const Case& c : cases) {
        TextFile::Write(dir.Path() / c.name, "x");
    }

    const auto removed = AtomicFile::RemoveLeftTemporaries(file);

    ASSERT_TRUE(removed) << removed.GetError();
    std::vector<std::string> kept;
    std::vector<std::string> removedNames;
    // Sorts each name into the list it is expected to end up in, so one table serves both the
    // folder check and the returned paths.
    for (const Case& c : cases) {
        (c.removed ? removedNames : kept).push_back(c.name);
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(dir.Path()), kept);
    std::vector<std::string> reported;
    for (const auto& path : *removed) {
        reported.push_back(path.filename().string());
    }
    // Both lists are sorted before comparing, so the order of the returned paths does not matter.
    std::sort(reported.begin(), reported.end());
    std::sort(removedNames.begin(), removedNames.end());
    EXPECT_EQ(reported, removedNames);
    // A folder that does not exist has nothing to clear: the result is a success with an empty
    // list.
    const auto inMissingFolder = AtomicFile::RemoveLeftTemporaries(dir.Path() / "none" / "savedGame.bin");
    ASSERT_TRUE(inMissingFolder) << inMissingFolder.GetError();
    EXPECT_TRUE(inMissingFolder->empty());
}

}  // namespace
}  // namespace engine
