#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A persistent store of named 32-bit integers. Every SetInt is written to the file at once,
// atomically, as a pretty-printed JSON object with sorted keys. Main thread only.
//
// A damaged file is never overwritten: it is moved aside (kept, renamed "...damaged-<time>") and
// the problem is logged. Entries that were still good are kept and written to a fresh file.
class SettingsStore {
public:
    // A store held in memory only; it never touches the disk.
    SettingsStore();
    explicit SettingsStore(std::filesystem::path file);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool HasKey(const std::string& key) const;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    // Stores and saves at once. If saving fails the error is logged and the value stays in memory.
    void SetInt(const std::string& key, int32_t value);
    // Stores several at once and saves them in one write: a first launch's defaults, say, reach
    // the file together (or, on a failure, not at all) and cost one write instead of one each.
    void SetInts(const std::vector<std::pair<std::string, int32_t>>& entries);
    // Removes every key and saves the empty store.
    void DeleteAll();

    // The backing file; empty for a store held in memory only.
    const std::filesystem::path& File() const { return file_; }

    // The process-wide store the game reads its settings from. Until the boot code sets one, a
    // store in memory only (with a warning, once).
    static SettingsStore& Current();
    // Does not take ownership; nullptr goes back to the in-memory store.
    static void SetCurrent(SettingsStore* store);

private:
    void Load();
    // Fills `values_` with the good entries of `text`; returns what was wrong, empty if nothing.
    std::vector<std::string> Parse(std::string_view text);
    void SetAside(const std::string& problem);
    void Save();

    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    // Off while a damaged file that could not be moved aside still sits at `file_`.
    bool mayWrite_ = true;
};

}  // namespace engine
