/*
 * Builds a temporary asset folder from symlinks and written files and points the global resource
 * root at it for as long as the object lives. Link and Write fill the folder and then drop the
 * resource cache, so the next load sees the new state. The destructor goes back to the default
 * root, whichever root was set before.
 */
#include "tests/game/core/GameAssetRoot.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/runner/EngineComponents.h"
#include "game/GameComponents.h"
#include "tests/support/TextFile.h"

namespace stackfort::test {

namespace fs = std::filesystem;

GameAssetRoot::GameAssetRoot() {
    RegisterComponents();
    engine::Resources::SetRoot(folder.Path());
    engine::AudioClip::ClearCache();
}

GameAssetRoot::~GameAssetRoot() {
    // The clip cache is static, so it is emptied here to keep this root's clips from reaching the
    // next test.
    engine::AudioClip::ClearCache();
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
}

fs::path GameAssetRoot::Shipped() {
    return fs::path(STACKFORT_SOURCE_DIR) / "assets";
}

void GameAssetRoot::RegisterComponents() {
    engine::EngineComponents::Register();
    GameComponents::Register();
}

GameAssetRoot& GameAssetRoot::Link(std::string_view shippedPath) {
    const fs::path link = folder.Path() / shippedPath;
    fs::create_directories(link.parent_path());
    // Fixtures build on each other, so a folder may be asked for twice.
    if (!fs::is_symlink(link)) {
        fs::create_symlink(Shipped() / shippedPath, link);
    }
    engine::Resources::ClearCache();
    return *this;
}

GameAssetRoot& GameAssetRoot::Write(std::string_view path, std::string_view text) {
    const fs::path file = folder.Path() / path;
    fs::create_directories(file.parent_path());
    engine::TextFile::Write(file, text);
    engine::Resources::ClearCache();
    return *this;
}

}  // namespace stackfort::test
