#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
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

// "Class::member" for every static data member declared in a header under game/.
std::vector<std::string> DeclaredStatics() {
    const std::regex classLine(R"(^(?:class|struct) (\w+)[^;]*$)");
    const std::regex staticMember(R"(^\s+static (?!constexpr|const |inline|void|bool \w+\()[^();]*?(\w+);)");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(STACKFORT_SOURCE_DIR) / "game")) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        const std::string text = engine::TextFile::Read(entry.path());
        std::string owner;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end;
            const std::string line = text.substr(start, end - start);
            std::smatch match;
            if (std::regex_search(line, match, classLine)) {
                owner = match[1];
            } else if (std::regex_search(line, match, staticMember) && !owner.empty()) {
                found.push_back(owner + "::" + match[1].str());
            }
            start = end + 1;
        }
    }
    return found;
}

// A new singleton or other static under game/ must go back to its start-up value between tests.
TEST(GameStatics, ListsEveryStaticDataMemberOfTheGame) {
    const std::string listed =
        engine::TextFile::Read(fs::path(STACKFORT_SOURCE_DIR) / "game" / "GameStatics.cpp");
    const std::vector<std::string> declared = DeclaredStatics();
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

    engine::ProcessState::ResetAll();
    EventManager::Move.Raise(1.0f);

    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    EXPECT_EQ(DataController::gameData.lastIslandIndex, 0);
    EXPECT_EQ(moves, 0);
}

}  // namespace
}  // namespace stackfort
