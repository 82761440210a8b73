/*
 * Implements the save subcommands as short one-shot steps: read a record or JSON, check it in
 * memory, and only then write. Parsing fills the path strings, Run picks the action whose
 * subcommand was parsed, and each action returns 0 or passes its reason through Fail for a 1. Load
 * and Migrate share Write, which also updates the player's settings when the file written is the
 * player's own save. Add has to be called before parsing, and Run after it.
 */
#include "app/SaveCommands.h"

#include <filesystem>
#include <system_error>

#include "engine/resources/Resources.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/SettingsStore.h"
#include "game/core/DataController.h"
#include "game/core/GameManager.h"
#include "game/save/SaveGameCodec.h"
#include "game/save/SaveGameFile.h"
#include "game/save/SaveGameJson.h"

namespace stackfort {

namespace {
namespace fs = std::filesystem;

constexpr auto kMemberCount = static_cast<std::int32_t>(SaveGameMembers::kCount);

// The record in a save file, or the reason (which names the file).
engine::Expected<StoredRecord> ReadRecord(const std::string& file) {
    // Keeps just the message of the reader's error, so callers can hand it straight to Fail.
    auto read = SaveGameFile::Read(file);
    if (!read) {
        return engine::Unexpected(read.GetError().message);
    }
    // The dereferenced result is an lvalue, so without the move the whole record would be copied.
    return std::move(*read);
}

// Compares resolved paths, so a relative path, one with dots or a symbolic link to the save still
// counts as the player's. weakly_canonical also accepts a path whose last parts do not exist. If
// either path cannot be resolved the answer is no, and the settings stay untouched.
bool IsPlayersSave(const std::string& file) {
    std::error_code targetError;
    std::error_code saveError;
    const fs::path target = fs::weakly_canonical(file, targetError);
    const fs::path save = fs::weakly_canonical(DataController::SavePath(), saveError);
    return !targetError && !saveError && target == save;
}

// The player's save now holds every member: the next launch must neither start a new game
// over it nor migrate it. The command runs alone in its process, so it may take the store.
void RecordFullSave() {
    engine::SettingsStore store(engine::DataDirectory::Path() / "settings.json");
    engine::SettingsStore::SetCurrent(&store);
    // Only a 0 is raised to 1; any other stored value is kept.
    if (GameManager::FirstTimeLoad() == 0) {
        GameManager::SetFirstTimeLoad(1);
    }
    GameManager::SetFieldCount(kMemberCount);
    // The store is a local, so the global pointer is cleared before it goes out of scope and would
    // dangle.
    engine::SettingsStore::SetCurrent(nullptr);
}
}  // namespace

// Both streams are kept by reference and must outlive this object.
SaveCommands::SaveCommands(std::ostream& outStream, std::ostream& errStream)
    : out_(outStream), err_(errStream) {}

// CLI11 keeps references to the member strings and writes to them while parsing, so this object
// must stay alive and in place until then. An optional FILE left out leaves its string empty,
// which Dump and Load read as the player's save.
void SaveCommands::Add(CLI::App& app) {
    save_ = app.add_subcommand("save", "Read, write, check and migrate save files");
    // Exactly one action must follow, so a bare "save" is already rejected by the parser.
    save_->require_subcommand(1);
    dump_ =
        save_->add_subcommand("dump", "Print a save file as JSON: members in record order, lists as arrays");
    dump_->add_option("FILE", dumpFile_, "The save file (default: the player's, <data dir>/savedGame.bin)");
    load_ = save_->add_subcommand("load", "Write a save file from JSON in the form 'save dump' prints");
    load_->add_option("JSON", loadJson_, "The JSON file")->required();
    load_->add_option("FILE", loadFile_, "The save file to write (default: the player's)");
    check_ =
        save_->add_subcommand("check", "Exit 0 for a readable save record, else print the reason and exit 1");
    check_->add_option("FILE", checkFile_, "The save file")->required();
    migrate_ = save_->add_subcommand(
        "migrate", "Write a record with all 48 members, those IN lacks from the default record");
    migrate_->add_option("IN", migrateIn_, "The save file to read")->required();
    migrate_->add_option("OUT", migrateOut_, "The save file to write")->required();
}

// The overrides are set before the action runs, because the default save path depends on the data
// directory and the default record on the assets. An empty option leaves the current location as
// it is. Without a save command nothing is changed.
std::optional<int> SaveCommands::Run(const engine::RunOptions& options) {
    if (save_ == nullptr || !save_->parsed()) {
        return std::nullopt;
    }
    if (!options.dataDir.empty()) {
        engine::DataDirectory::SetOverride(options.dataDir);
    }
    if (!options.assetsDir.empty()) {
        engine::Resources::SetRoot(options.assetsDir);
    }
    return Run();
}

std::optional<int> SaveCommands::Run() {
    if (save_ == nullptr || !save_->parsed()) {
        return std::nullopt;
    }
    if (dump_->parsed()) {
        return Dump();
    }
    if (load_->parsed()) {
        return Load();
    }
    if (check_->parsed()) {
        return Check();
    }
    if (migrate_->parsed()) {
        return Migrate();
    }
    return Fail("name one of dump, load, check, migrate");
}

// Returns the exit code so that an action can report and leave in one statement.
int SaveCommands::Fail(const std::string& reason) {
    err_ << "stackfort save: " << reason << "\n";
    return 1;
}

// Encodes the whole record before touching the file. The settings are updated only after the write
// succeeded, so a failed one never marks the save as full. On failure the reason is already
// printed, and callers just turn false into 1.
bool SaveCommands::Write(const std::string& file, const std::string& what, const SaveGameData& record) {
    const std::vector<std::uint8_t> bytes = SaveGameCodec::Encode(record);
    if (const engine::Status written = engine::AtomicFile::Write(file, std::as_bytes(std::span(bytes)));
        !written) {
        Fail(written.GetError());
        return false;
    }
    if (IsPlayersSave(file)) {
        RecordFullSave();
    }
    out_ << "wrote " << file << ": " << what << "\n";
    return true;
}

int SaveCommands::Dump() {
    const std::string file = dumpFile_.empty() ? DataController::SavePath().string() : dumpFile_;
    const auto stored = ReadRecord(file);
    if (!stored) {
        return Fail(stored.GetError());
    }
    out_ << SaveGameJson::ToJson(stored->record).dump(2) << "\n";
    return 0;
}

// The destination is not touched until the text has been read, parsed and converted, so any
// earlier failure leaves an existing save as it was.
int SaveCommands::Load() {
    const auto text = engine::AtomicFile::ReadAll(loadJson_);
    if (!text) {
        return Fail(text.GetError());
    }
    // The parser gets a begin and end pointer because the bytes read need not end in a null
    // character.
    const auto* begin = reinterpret_cast<const char*>(text->data());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(begin, begin + text->size());
    } catch (const nlohmann::json::parse_error& e) {
        // This covers broken JSON syntax only; well-formed JSON with unsuitable content is turned
        // down by FromJson below.
        return Fail(loadJson_ + " is not valid JSON: " + e.what() + "; nothing written");
    }
    const auto record = SaveGameJson::FromJson(json);
    if (!record) {
        return Fail(loadJson_ + ": " + record.GetError() + "; nothing written");
    }
    const std::string file = loadFile_.empty() ? DataController::SavePath().string() : loadFile_;
    return Write(file, "all " + std::to_string(kMemberCount) + " members", *record) ? 0 : 1;
}

// A record with fewer members still passes: one holding 40 of the 48 prints that count and exits
// 0.
int SaveCommands::Check() {
    const auto stored = ReadRecord(checkFile_);
    if (!stored) {
        return Fail(stored.GetError());
    }
    out_ << checkFile_ << ": a save record holding " << stored->present.count() << " of the " << kMemberCount
         << " members\n";
    return 0;
}

// The record is completed in memory and then written, so IN and OUT may name the same file. With
// 45 of 48 members present, the three absent ones come from the defaults and the present ones
// stay.
int SaveCommands::Migrate() {
    auto stored = ReadRecord(migrateIn_);
    if (!stored) {
        return Fail(stored.GetError());
    }
    const SaveGameData* defaults = DataController::DefaultRecord();
    // Checked before anything is written, since the gaps could not be filled without the defaults.
    if (defaults == nullptr) {
        return Fail("the default save record (Scriptables/DataBases) cannot be loaded; nothing written");
    }
    const std::size_t filled = SaveGameMembers::FillAbsent(stored->present, *defaults, stored->record);
    return Write(migrateOut_,
                 std::to_string(kMemberCount) + " members, " + std::to_string(filled) +
                     " of them from the default record",
                 stored->record)
               ? 0
               : 1;
}

}  // namespace stackfort
