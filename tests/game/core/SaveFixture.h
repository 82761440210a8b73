#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/services/LogCapture.h"
#include "engine/services/SettingsStore.h"
#include "game/save/SaveGameData.h"

namespace stackfort::test {

// A fresh player: an empty data folder, an empty settings store on a file of its own, the
// repository's assets, no live record and no boot component. Everything is put back after.
class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& DataDir() const { return dataDir; }
    std::filesystem::path SaveFile() const;
    engine::SettingsStore& Settings() { return *settings; }
    engine::LogCapture& LogLines() { return *log; }

    // The default record of the shipped asset.
    const SaveGameData& Defaults() const;
    // Whole-file access without the code under test.
    std::vector<std::uint8_t> ReadSaveFile() const;
    void WriteSaveFile(const std::vector<std::uint8_t>& bytes) const;
    // Assets from a folder that holds none, so that the default record cannot be loaded.
    void UseEmptyAssetFolder();
    // The names in the data folder, sorted.
    std::vector<std::string> DataFiles() const;

private:
    std::filesystem::path root;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::LogCapture> log;
};

// The inode and change time of a file: a rewrite through a temporary file changes the inode.
struct FileIdentity {
    std::uint64_t inode = 0;
    std::int64_t changed = 0;
    static FileIdentity Of(const std::filesystem::path& path);
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace stackfort::test
