#pragma once
#include <filesystem>
#include <string>

#include "engine/services/Expected.h"

namespace engine {

// Where the game keeps its files between runs.
class DataDirectory {
public:
    static constexpr const char* kDefaultFolderName = "game";

    // The override if one is set, else $XDG_DATA_HOME/<folder> (when set and absolute), else
    // $HOME/.local/share/<folder>, else ./<folder>-data with a warning.
    static std::filesystem::path Path();
    // The product's folder name in the paths above (see AppIdentity); empty restores "game".
    static void SetFolderName(std::string name);

    // From the --data-dir flag; a relative path is taken relative to the current folder now.
    // An empty path clears the override.
    static void SetOverride(const std::filesystem::path& path);
    static void ClearOverride();

    // Whether `path` is an existing folder.
    static bool Exists(const std::filesystem::path& path);
    // Creates the folder and its parents; fails unless it exists afterwards.
    static Status Create(const std::filesystem::path& path);
};

}  // namespace engine
