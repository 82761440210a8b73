#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/Expected.h"
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameMembers.h"

namespace stackfort {

// Why a save file could not be read.
struct SaveFileProblem {
    // Names the file and the problem.
    std::string message;
    // Why a file that is there cannot be used ("damaged", "unreadable"), for its name when it is
    // moved aside; empty when there is no file.
    std::string reason;
};

// The record in a save file, with the members it holds.
struct StoredRecord {
    SaveGameData record;
    SaveGameMembers::Present present;
};

// Reads save files for the boot and for the save commands, so both judge a file alike.
class SaveGameFile {
public:
    // A save record is a few kilobytes; anything this big is not one, and is not read into memory.
    static constexpr std::uintmax_t kLargest = std::uintmax_t{16} << 20;

    static engine::Expected<StoredRecord, SaveFileProblem> Read(const std::filesystem::path& path);
    // Whether anything, a dangling link included, is at the path.
    static bool IsThere(const std::filesystem::path& path);
};

}  // namespace stackfort
