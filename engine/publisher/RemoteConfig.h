#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The publisher's remote settings, served from a JSON file of names to texts:
//
//   {"levelSystemActive": "true", "bridgeUnlockValue": "2.5", "islandUnlockType": "killbased"}
//
// by default remote-config.json in the data directory (DataDirectory), or the file given to
// Configure (the runner's --remote-config FILE). Refresh reads the file; lookups answer from
// what the last Refresh read and never touch the disk. A lookup gives its fallback when the
// name is absent or its text does not read as the kind asked for (see RemoteValue).
//
// A missing file means every lookup gives its fallback and is logged once as information. A
// file that cannot be read, is not valid JSON or not an object gives every fallback; names
// whose values are not texts give theirs; each such file is reported in one error line. A text
// that does not read as the kind asked for is reported once per name and kind as a warning.
// Refresh re-parses and logs only when the file's contents differ from the last read, so a
// scene that reloads does not repeat the report, and an edited file is seen at the next Refresh.
//
// Safe to use from any thread.
class RemoteConfig {
public:
    // `file` as for Configure.
    explicit RemoteConfig(std::filesystem::path file = {});
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The process-wide client the game reads.
    static RemoteConfig& Instance();

    // Reads `file` from the next Refresh on; a relative path is taken relative to the current
    // folder now. An empty path goes back to remote-config.json in the data directory. Until
    // the next Refresh, lookups answer from the values read before.
    void Configure(const std::filesystem::path& file);
    // Back to a new client's state: no file configured, nothing read, nothing reported.
    void Clear();
    // The names the app reads. When set, a file that gives any other name gets one warning
    // naming the file and the unknown names (a misspelt setting would otherwise go unnoticed).
    // Empty: every name is taken without a word.
    void SetKnownNames(std::set<std::string, std::less<>> names);
    // Every name a lookup asked for since the client was made or cleared, found or not.
    std::set<std::string, std::less<>> NamesAskedFor() const;
    // The file the next Refresh reads.
    std::filesystem::path File() const;

    void Refresh();

    // Whether the last Refresh found a text for `name`.
    bool Has(std::string_view name) const;
    std::string GetString(std::string_view name, std::string_view fallback) const;
    bool GetBool(std::string_view name, bool fallback) const;
    float GetFloat(std::string_view name, float fallback) const;
    int GetInt(std::string_view name, int fallback) const;

private:
    // The text under `name`, or nothing when it is absent.
    std::optional<std::string> Text(std::string_view name) const;
    // Warns once per name and kind that `text` does not read as `kind`.
    void ReportUnreadable(std::string_view name, std::string_view kind, const std::string& text,
                          const std::string& fallback) const;
    // Replaces the values with those of `text`; returns what was wrong, empty if nothing.
    std::string Parse(std::string_view text);

    mutable std::mutex mutex_;
    std::filesystem::path configured_;
    // What the last Refresh saw: no contents while the file was missing or unreadable.
    std::filesystem::path readFile_;
    std::optional<std::string> readContents_;
    std::string readError_;
    bool everRead_ = false;
    std::map<std::string, std::string, std::less<>> values_;
    mutable std::set<std::string, std::less<>> reported_;
    std::set<std::string, std::less<>> known_;
    mutable std::set<std::string, std::less<>> asked_;
};

}  // namespace engine
