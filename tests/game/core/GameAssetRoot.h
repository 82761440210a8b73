#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/TempDirectory.h"

namespace stackfort::test {

// An asset root of its own for a test: folders and files of the shipped assets linked in, plus
// scenes and other files written by the test. It becomes the resource root while it lives, and
// every component class of the engine and the game is registered.
class GameAssetRoot {
public:
    GameAssetRoot();
    ~GameAssetRoot();
    GameAssetRoot(const GameAssetRoot&) = delete;
    GameAssetRoot& operator=(const GameAssetRoot&) = delete;

    // Links a shipped folder or file ("Prefabs", "Sounds/bonus.wav") under the same name, once.
    GameAssetRoot& Link(std::string_view shippedPath);
    // Writes a file ("Scenes/Game.json"), creating its folders.
    GameAssetRoot& Write(std::string_view path, std::string_view text);

    const std::filesystem::path& Path() const { return folder.Path(); }
    // The shipped asset folder of the source tree.
    static std::filesystem::path Shipped();
    // Registers the engine's components and every game folder's registration used in tests.
    static void RegisterComponents();

private:
    engine::TempDirectory folder;
};

}  // namespace stackfort::test
