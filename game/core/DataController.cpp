#include "game/core/DataController.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/BackgroundFileWriter.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/core/DataBases.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameFile.h"

namespace stackfort {

SaveGameData DataController::gameData;

namespace {
namespace fs = std::filesystem;

constexpr auto kMemberCount = static_cast<std::int32_t>(SaveGameMembers::kCount);
// Kept between saves, so that a save after every bill paid allocates nothing.
std::vector<std::uint8_t>& SaveBuffer() {
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

using SaveFileRead = engine::Expected<StoredRecord, SaveFileProblem>;

bool SetAside(const fs::path& path, const std::string& reason, const std::string& what) {
    const auto kept = engine::AtomicFile::MoveAside(path, reason);
    if (!kept) {
        engine::Log::Error("could not keep the " + what + " aside: " + kept.GetError());
        return false;
    }
    engine::Log::Warning("kept the " + what + " as " + kept->string());
    return true;
}

// Temporary files of saves that were killed mid-write; none of this process's is in flight.
void RemoveLeftTemporaries(const fs::path& path) {
    const auto removed = engine::AtomicFile::RemoveLeftTemporaries(path);
    if (!removed) {
        engine::Log::Warning(removed.GetError());
        return;
    }
    for (const fs::path& file : *removed) {
        engine::Log::Info("removed " + file.string() + ", left by a save that was cut short");
    }
}

// Settings that say "first launch" beside an existing save file were lost or damaged: the file
// is the player's game, so it is kept aside rather than written over. False when it cannot be
// moved: then it is loaded as the save it is.
bool KeepSaveWithoutSettings(const fs::path& path) {
    if (!SaveGameFile::IsThere(path)) {
        return true;
    }
    engine::Log::Warning("the settings say this is a first launch, but " + path.string() +
                         " exists; keeping it aside before a new game is written");
    // A copy, not a move: the new game then replaces the file in one step, so a launch killed
    // on the way still finds a save file where it looks.
    const auto kept = engine::AtomicFile::CopyAside(path, "without-settings");
    if (!kept) {
        engine::Log::Error("could not keep the earlier save file aside: " + kept.GetError());
        return false;
    }
    engine::Log::Warning("kept the earlier save file as " + kept->string());
    return true;
}
}  // namespace

fs::path DataController::SavePath() {
    return engine::DataDirectory::Path() / (std::string(saveName) + ".bin");
}

const SaveGameData* DataController::DefaultRecord() {
    // Held here too, so that the record stays valid while the asset cache lets go of it.
    static std::shared_ptr<const DataBases> held;
    auto asset = engine::Resources::LoadAsset<DataBases>("Scriptables/DataBases");
    if (!asset) {
        engine::Log::Error("the default save record (asset Scriptables/DataBases under " +
                           engine::Resources::Root().string() + ") cannot be loaded");
        return nullptr;
    }
    held = std::move(asset);
    return &held->baseDatas;
}

void DataController::Save() {
    auto& buffer = SaveBuffer();
    SaveGameCodec::EncodeTo(gameData, buffer);
    // The disk's part (two syncs) runs on the writer thread; a newer save drops an older one
    // still waiting, so the file always ends as the newest record.
    engine::BackgroundFileWriter::Instance().Write(
        SavePath(), buffer, "the game was not saved (its progress is kept in memory): ");
}

void DataController::WaitForSaves() {
    engine::BackgroundFileWriter::Instance().Drain();
}

void DataController::Load() {
    const fs::path path = SavePath();
    // A reload of the first scene loads again: the file must first hold the last save.
    WaitForSaves();
    RemoveLeftTemporaries(path);
    bool created = false;
    if (GameManager::FirstTimeLoad() == 0 && KeepSaveWithoutSettings(path)) {
        if (!CreateFromDefault()) {
            return;
        }
        WaitForSaves();
        created = true;
    }
    SaveFileRead read = SaveGameFile::Read(path);
    if (!read && created) {
        // The new file did not reach the disk (its save logged why); the new game is in memory.
        engine::Log::Error("cannot read back the new save file: " + read.GetError().message);
        return;
    }
    if (!read) {
        engine::Log::Error("cannot load the save file: " + read.GetError().message +
                           "; starting as a first launch");
        if (!read.GetError().reason.empty()) {
            SetAside(path, read.GetError().reason, "bad save file");
        }
        if (!CreateFromDefault()) {
            return;
        }
        WaitForSaves();
        read = SaveGameFile::Read(path);
        if (!read) {
            engine::Log::Error("cannot read back the new save file: " + read.GetError().message);
            return;
        }
    }
    gameData = std::move(read->record);
    if (GameManager::FirstTimeLoad() == 0) {
        // Kept because it could not be moved aside: from now on it is the player's save.
        GameManager::SetFirstTimeLoad(1);
    }
    if (SyncNewData(read->present)) {
        engine::Log::Info("S A ");
    }
}

void DataController::FirstTimeLoad() {
    CreateFromDefault();
}

bool DataController::SyncNewData(const SaveGameMembers::Present& stored) {
    if (stored.all()) {
        // Settings that lost the count say nothing about the file, which holds every member.
        if (GameManager::FieldCount() != kMemberCount) {
            GameManager::SetFieldCount(kMemberCount);
        }
        return false;
    }
    return CompleteFromDefault(stored);
}

bool DataController::CreateFromDefault() {
    const SaveGameData* defaults = DefaultRecord();
    if (defaults == nullptr) {
        gameData = SaveGameData{};
        engine::Log::Error("cannot start a new game without the default save record; " + SavePath().string() +
                           " is left as it is");
        // Playing on with an empty record would only fail later, and could save over the file.
        engine::Application::Quit(1);
        return false;
    }
    GameManager::SetFirstTimeLoad(GameManager::FirstTimeLoad() + 1);
    gameData = SaveGameMembers::DeepCopy(*defaults);
    GameManager::SetFieldCount(kMemberCount);
    Save();
    return true;
}

bool DataController::CompleteFromDefault(const SaveGameMembers::Present& stored) {
    const SaveGameData* defaults = DefaultRecord();
    if (defaults == nullptr) {
        engine::Log::Error("cannot fill the members the save file lacks without the default save record; " +
                           SavePath().string() + " is left as it is");
        engine::Application::Quit(1);
        return false;
    }
    // The members the stored file holds keep their values, whatever the settings count says.
    GameManager::SetFieldCount(kMemberCount);
    SaveGameMembers::FillAbsent(stored, *defaults, gameData);
    Save();
    return true;
}

SharedList<std::int32_t>* DataController::AreaMember(std::string_view prefix, int area,
                                                     SaveGameData& record) {
    return SaveGameMembers::AreaList(record, prefix, area);
}

}  // namespace stackfort
