#pragma once
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "engine/runner/RunOptions.h"

namespace stackfort {

struct SaveGameData;

// `stackfort save ...`, the save file for players, modders and tests:
//   save dump [FILE]        the record as JSON on standard output; FILE defaults to the player's save
//   save load JSON [FILE]   writes a save file from such JSON once every member has been checked;
//                           on any error names the member and writes nothing
//   save check FILE         exit 0 for a readable save record, else the reason and exit 1
//   save migrate IN OUT     reads a record with any number of members and writes all 48, the
//                           missing ones copied from the default record
// The player's save is <data directory>/savedGame.bin. Writing it also records in the settings
// that the file holds all members, so that the next launch neither recreates nor migrates it.
class SaveCommands {
public:
    explicit SaveCommands(std::ostream& out = std::cout, std::ostream& err = std::cerr);

    void Add(CLI::App& app);
    // After parsing: the exit code when a save command was given (0, or 1 with the reason on
    // the error stream), nothing otherwise.
    std::optional<int> Run();
    // The same after taking --data-dir and --assets from the run options.
    std::optional<int> Run(const engine::RunOptions& options);

private:
    int Dump();
    int Load();
    int Check();
    int Migrate();
    int Fail(const std::string& reason);
    bool Write(const std::string& file, const std::string& what, const SaveGameData& record);

    std::ostream& out_;
    std::ostream& err_;
    CLI::App* save_ = nullptr;
    CLI::App* dump_ = nullptr;
    CLI::App* load_ = nullptr;
    CLI::App* check_ = nullptr;
    CLI::App* migrate_ = nullptr;
    std::string dumpFile_;
    std::string loadJson_;
    std::string loadFile_;
    std::string checkFile_;
    std::string migrateIn_;
    std::string migrateOut_;
};

}  // namespace stackfort
