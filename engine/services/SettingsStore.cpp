/*
 * Keeps named integers in a map and mirrors them to a JSON file: constructing a store with a path
 * loads the file, and a change rewrites it whole. When loading finds a problem, the file is first
 * moved aside, and only then are the surviving entries written back. Failures are logged rather
 * than returned, and the values in memory stay usable. A process-wide pointer chooses which store
 * Current() hands out, with a memory-only store behind it.
 */
#include "engine/services/SettingsStore.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/services/AtomicFile.h"
#include "engine/services/ErrorText.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

// Not owned, so whoever sets a store must unset it before destroying it. The atomic protects the
// pointer, not the contents of the store.
std::atomic<SettingsStore*> currentStore{nullptr};

// What Current() gives until a store is set.
SettingsStore& MemoryStore() {
    static SettingsStore memoryStore;
    return memoryStore;
}

const bool currentStoreResets = ProcessState::AddReset([] {
    SettingsStore::SetCurrent(nullptr);
    // This store has no backing file, so clearing it writes nothing to disk.
    MemoryStore().DeleteAll();
});

bool FitsInt32(const nlohmann::json& value) {
    // Unsigned values must be tested first, because is_number_integer is true for them too. Read
    // as int64_t, 18446744073709551615 would become -1 and pass. Here 2147483647 passes and
    // 2147483648 does not.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
    }
    // Fractional numbers end up here as well, so 3.0 is refused although its value is whole.
    return false;
}

std::string KeptText(std::size_t goodEntries) {
    if (goodEntries == 0) {
        return "starting with no settings";
    }
    return goodEntries == 1 ? "keeping the 1 good entry"
                            : "keeping the " + std::to_string(goodEntries) + " good entries";
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? "" : "; ";
        text += part;
    }
    return text;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path backingFile) : file_(std::move(backingFile)) {
    Load();
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    Save();
}

void SettingsStore::SetInts(const std::vector<std::pair<std::string, int32_t>>& entries) {
    // With nothing to store, the file is not rewritten.
    if (entries.empty()) {
        return;
    }
    for (const auto& [key, value] : entries) {
        // If a key occurs twice in the list, the later value wins.
        values_[key] = value;
    }
    Save();
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // The file is not deleted; it is rewritten as an empty JSON object.
    Save();
}

SettingsStore& SettingsStore::Current() {
    if (SettingsStore* store = currentStore.load()) {
        return *store;
    }
    static std::once_flag warned;
    // Runs once per process, even if several threads get here together.
    std::call_once(warned, [] {
        Log::Warning(
            "no settings store has been set up; settings are kept in memory only and will not be saved");
    });
    return MemoryStore();
}

void SettingsStore::SetCurrent(SettingsStore* store) {
    currentStore.store(store);
}

void SettingsStore::Load() {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file_, ec);
    // A missing file gives false without an error; an error means that its presence could not be
    // determined.
    if (!exists && !ec) {
        return;  // first launch
    }
    if (ec) {
        SetAside("cannot examine it: " + ec.message());
        return;
    }
    const auto bytes = AtomicFile::ReadAll(file_);
    if (!bytes) {
        SetAside(bytes.GetError());
        return;
    }
    // The view borrows the memory of `bytes`, which stays alive until Parse has returned.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::vector<std::string> problems = Parse(text);
    if (problems.empty()) {
        return;
    }
    // Order matters: Parse has already filled the map, so the log message can count the good
    // entries, and the damaged file must be gone before Save writes to the same path. With no good
    // entries, no new file is written yet.
    SetAside(Joined(problems));
    if (!values_.empty() && mayWrite_) {
        Save();
    }
}

std::vector<std::string> SettingsStore::Parse(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The map has not been touched at this point, so the store starts empty.
        return {"not valid JSON: " + ErrorText::FromJsonException(e.what())};
    }
    if (!document.is_object()) {
        return {std::string("holds a JSON ") + document.type_name() + " instead of an object"};
    }
    std::vector<std::string> problems;
    for (const auto& [key, value] : document.items()) {
        if (FitsInt32(value)) {
            // FitsInt32 has checked the range, so the narrowing loses nothing. A bad entry is
            // noted below and the loop goes on, so one wrong value does not cost the others.
            values_[key] = static_cast<int32_t>(value.get<int64_t>());
        } else {
            problems.push_back("key \"" + key + "\" holds " + ErrorText::Shortened(value.dump()) +
                               ", not a 32-bit integer");
        }
    }
    return problems;
}

void SettingsStore::SetAside(const std::string& problem) {
    const std::string name = file_.string();
    const auto aside = AtomicFile::MoveAside(file_, "damaged");
    if (!aside) {
        // Nothing sets this back to true, so the store stays memory-only for the rest of its life
        // and Save logs an error at each attempt.
        mayWrite_ = false;
        Log::Error("settings file " + name + " is damaged (" + problem + ") and could not be moved aside (" +
                   aside.GetError() + "); settings will not be saved this run, so the file stays as it is");
        return;
    }
    Log::Error("settings file " + name + " is damaged (" + problem + "); moved it to " + aside->string() +
               ", " + KeptText(values_.size()));
}

void SettingsStore::Save() {
    if (file_.empty()) {
        return;
    }
    const std::string unsaved = "; the settings are kept in memory only";
    if (!mayWrite_) {
        Log::Error("not saving settings to " + file_.string() +
                   ": the damaged file there could not be moved aside" + unsaved);
        return;
    }
    // Starts as an explicit object because a default json value is null: an empty map would be
    // saved as "null", which Parse refuses.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        document[key] = value;
    }
    std::string text;
    try {
        // dump throws when a key is not valid UTF-8. The file has not been touched by then, so it
        // keeps its previous contents.
        text = document.dump(4) + "\n";
    } catch (const nlohmann::json::exception& e) {
        Log::Error("cannot save settings to " + file_.string() + ": " +
                   ErrorText::FromJsonException(e.what()) + unsaved);
        return;
    }
    // A failure here does not block later saves; the next change tries again with the whole map.
    if (const Status written = AtomicFile::Write(file_, text); !written) {
        Log::Error("cannot save settings: " + written.GetError() + unsaved);
    }
}

}  // namespace engine
