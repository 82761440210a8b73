#pragma once
#include <filesystem>
#include <string>

#include "engine/services/Expected.h"

namespace engine {

// Where the game keeps its files between runs.
class DataDirectory {
public:
    // The override if one is set, else $XDG_DATA_HOME/stackfort (when set and absolute), else
    // $HOME/.local/share/stackfort, else ./stackfort-data with a warning.
    static std::filesystem::path Path();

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
