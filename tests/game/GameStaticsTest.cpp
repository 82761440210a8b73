/*
 * Guards the reset of the game's static state from two sides. The first test scans the headers
 * under game/ as text, collects the static data members they declare and looks for each one by
 * name in GameStatics.cpp, so a newly added static fails until it is listed there. The second
 * dirties a few of those statics, runs the process-wide reset and checks that start-up values are
 * back. The scan goes line by line and depends on how the headers are laid out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ProcessState.h"
#include "game/GameStatics.h"
#include "game/core/DataController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "tests/support/TextFile.h"

namespace stackfort {
namespace {

namespace fs = std::filesystem;

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // reading past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// The identifier that ends `text`.
std::string LastWord(std::string_view text) {
    std::size_t begin = text.size();
    while (begin > 0 &&
           (std::isalnum(static_cast<unsigned char>(text[begin - 1])) != 0 || text[begin - 1] == '_')) {
        --begin;
    }
    return std::string(text.substr(begin));
}

// "Class::member" for every static data member declared in a header under game/: a line
// "static <type> <name>;" inside a class, without parentheses and not a constant.
std::vector<std::string> DeclaredStatics() {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(STACKFORT_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::istringstream lines(engine::TextFile::Read(entry.path()));
        std::string owner;
        for (std::string line; std::getline(lines, line);) {
            const std::string_view text(line);
            // Only a class or struct that starts in the first column becomes the owner, and a line
            // ending in a semicolon, such as a forward declaration, leaves the owner alone. "class
            // Hub : public Base {" gives "Hub".
            if ((StartsWith(text, "class ") || StartsWith(text, "struct ")) && !text.ends_with(';')) {
                const std::string_view rest = text.substr(text.find(' ') + 1);
                owner = std::string(rest.substr(0, rest.find_first_of(" :{")));
                continue;
            }
            // A blank line makes the search return npos, and the clamp to the text's size keeps
            // substr from throwing.
            const std::string_view trimmed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
            // Equal sizes mean that nothing was trimmed, so the line is not indented and is not
            // taken for a class member.
            if (trimmed.size() == text.size() || !StartsWith(trimmed, "static ") || !trimmed.ends_with(';') ||
                trimmed.find('(') != std::string_view::npos || StartsWith(trimmed, "static constexpr") ||
                StartsWith(trimmed, "static const ") || StartsWith(trimmed, "static inline")) {
                continue;
            }
            // The semicolon is cut first because LastWord stops at the first character that cannot
            // be in an identifier: "static Hub* instance;" inside Hub gives "Hub::instance".
            found.push_back(owner + "::" + LastWord(trimmed.substr(0, trimmed.size() - 1)));
        }
    }
    return found;
}

// A new singleton or other static under game/ must go back to its start-up value between tests.
TEST(GameStatics, ListsEveryStaticDataMemberOfTheGame) {
    const std::string listed =
        engine::TextFile::Read(fs::path(STACKFORT_SOURCE_DIR) / "game" / "GameStatics.cpp");
    const std::vector<std::string> declared = DeclaredStatics();
    // Without this, a scan that finds nothing would let the loop below pass with no checks made.
    ASSERT_FALSE(declared.empty());
    for (const std::string& member : declared) {
        EXPECT_NE(listed.find(member), std::string::npos) << member << " is not reset in GameStatics::Clear";
    }
}

TEST(GameStatics, TheResetBeforeEachTestClearsWhatATestLeft) {
    GameManager manager;
    GameManager::instance = &manager;
    LevelManager::gameState = GameState::Failed;
    DataController::gameData.lastIslandIndex = 3;
    int moves = 0;
    EventManager::Move.Add(&manager, [&moves](float) { ++moves; });

    // The event is raised after the reset, so a subscription that survived would raise moves to 1.
    engine::ProcessState::ResetAll();
    EventManager::Move.Raise(1.0f);

    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(DataController::gameData.lastIslandIndex, 0);
    EXPECT_EQ(moves, 0);
}

}  // namespace
}  // namespace stackfort
