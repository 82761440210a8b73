#include "game/core/DataController.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/Log.h"
#include "game/core/DataBases.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"

namespace stackfort {

SaveGameData DataController::gameData;

namespace {
namespace fs = std::filesystem;

constexpr auto kMemberCount = static_cast<std::int32_t>(SaveGameMembers::kCount);
// A save record is a few kilobytes; anything this big is not one, and is not read into memory.
constexpr std::uintmax_t kLargestSaveFile = std::uintmax_t{16} << 20;

// Kept between saves, so that a save after every bill paid allocates nothing.
std::vector<std::uint8_t>& SaveBuffer() {
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

struct SaveFileProblem {
    std::string message;
    // Why a file that is there cannot be used, for its name when it is moved aside.
    std::string reason;
};
using SaveFileRead = engine::Expected<SaveGameData, SaveFileProblem>;

bool IsThere(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

SaveFileRead ReadSaveFile(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kLargestSaveFile) {
        return SaveFileProblem{
            path.string() + " is " + std::to_string(size) + " bytes, far more than a save record", "damaged"};
    }
    const auto bytes = engine::AtomicFile::ReadAll(path);
    if (!bytes) {
        return SaveFileProblem{bytes.GetError(), IsThere(path) ? "unreadable" : ""};
    }
    auto record = SaveGameCodec::Decode(std::span(*bytes));
    if (!record) {
        return SaveFileProblem{path.string() + " is " + record.GetError().message, "damaged"};
    }
    return std::move(*record);
}

void SetAside(const fs::path& path, const std::string& reason) {
    const auto kept = engine::AtomicFile::MoveAside(path, reason);
    if (!kept) {
        engine::Log::Error("could not keep the bad save file aside: " + kept.GetError());
    } else {
        engine::Log::Warning("kept the bad save file as " + kept->string());
    }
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
    if (const engine::Status written =
            engine::AtomicFile::Write(SavePath(), std::as_bytes(std::span(buffer)));
        !written) {
        engine::Log::Error("the game was not saved (its progress is kept in memory): " + written.GetError());
    }
}

void DataController::Load() {
    bool created = false;
    if (GameManager::FirstTimeLoad() == 0) {
        if (!CreateFromDefault()) {
            return;
        }
        created = true;
    }
    const fs::path path = SavePath();
    SaveFileRead read = ReadSaveFile(path);
    if (!read && created) {
        // The new file did not reach the disk (its save logged why); the new game is in memory.
        engine::Log::Error("cannot read back the new save file: " + read.GetError().message);
        return;
    }
    if (!read) {
        engine::Log::Error("cannot load the save file: " + read.GetError().message +
                           "; starting as a first launch");
        if (!read.GetError().reason.empty()) {
            SetAside(path, read.GetError().reason);
        }
        if (!CreateFromDefault()) {
            return;
        }
        read = ReadSaveFile(path);
        if (!read) {
            engine::Log::Error("cannot read back the new save file: " + read.GetError().message);
            return;
        }
    }
    gameData = std::move(*read);
    if (GameManager::FieldCount() < kMemberCount && CompleteFromDefault()) {
        engine::Log::Info("S A ");
    }
}

void DataController::FirstTimeLoad() {
    CreateFromDefault();
}

void DataController::SyncNewData() {
    CompleteFromDefault();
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

bool DataController::CompleteFromDefault() {
    const SaveGameData* defaults = DefaultRecord();
    if (defaults == nullptr) {
        engine::Log::Error("cannot fill the members the save file lacks without the default save record; " +
                           SavePath().string() + " is left as it is");
        engine::Application::Quit(1);
        return false;
    }
    // The members the stored file holds keep their values; the newer ones start from the default.
    const std::int32_t stored = std::clamp(GameManager::FieldCount(), 0, kMemberCount);
    GameManager::SetFieldCount(kMemberCount);
    for (auto index = static_cast<std::size_t>(stored); index < SaveGameMembers::kCount; ++index) {
        SaveGameMembers::CopyMember(index, *defaults, gameData);
    }
    Save();
    return true;
}

SharedList<std::int32_t>* DataController::AreaMember(std::string_view prefix, int area,
                                                     SaveGameData& record) {
    return SaveGameMembers::AreaList(record, prefix, area);
}

}  // namespace stackfort
