/*
 * Gives each test a temporary folder with its own data directory, settings file and log capture,
 * and installs them as the process-wide ones until TearDown. Saves may still be running when a
 * call returns, so every helper that touches the data folder first waits for DataController to
 * finish them. Files are read and written directly, so a test can compare the bytes with what the
 * game code makes of them.
 */
#include "tests/game/core/SaveFixture.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "engine/services/DataDirectory.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"

namespace stackfort::test {

namespace fs = std::filesystem;

void SaveFixture::SetUp() {
    // mkdtemp replaces the six X characters in place, so the string has to be writable and holds
    // the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "stackfort-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    root = pattern;
    dataDir = root / "data";
    engine::DataDirectory::SetOverride(dataDir);
    settings = std::make_unique<engine::SettingsStore>(root / "settings.json");
    engine::SettingsStore::SetCurrent(settings.get());
    log = std::make_unique<engine::LogCapture>();
}

void SaveFixture::TearDown() {
    // A save still running would otherwise write into the folder while it is being removed.
    DataController::WaitForSaves();
    log.reset();
    // The global pointer does not own the store, so it is cleared before the store is freed.
    engine::SettingsStore::SetCurrent(nullptr);
    settings.reset();
    engine::DataDirectory::ClearOverride();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

fs::path SaveFixture::SaveFile() const {
    // Whoever looks at the file sees it after every save made so far.
    DataController::WaitForSaves();
    return dataDir / "savedGame.bin";
}

const SaveGameData& SaveFixture::Defaults() const {
    const SaveGameData* defaults = DataController::DefaultRecord();
    if (defaults == nullptr) {
        throw std::runtime_error("the shipped default record does not load");
    }
    return *defaults;
}

std::vector<std::uint8_t> SaveFixture::ReadSaveFile() const {
    DataController::WaitForSaves();
    std::ifstream in(SaveFile(), std::ios::binary);
    // A file that does not open gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SaveFixture::WriteSaveFile(const std::vector<std::uint8_t>& bytes) const {
    DataController::WaitForSaves();
    fs::create_directories(dataDir);
    std::ofstream out(SaveFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SaveFixture::UseEmptyAssetFolder() {
    fs::create_directories(root / "no-assets");
    engine::Resources::SetRoot(root / "no-assets");
}

std::vector<std::string> SaveFixture::DataFiles() const {
    DataController::WaitForSaves();
    std::vector<std::string> names;
    // With an error code a missing data folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

FileIdentity FileIdentity::Of(const fs::path& path) {
    struct stat info {};
    // A missing file gets the zero identity, so two missing files compare equal.
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

}  // namespace stackfort::test
