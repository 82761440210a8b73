/*
 * Loads a JSON file of settings into a map and answers typed lookups from it. Refresh reads the
 * file without the lock, then compares it under mutex_ with the last read and, when it differs,
 * has Parse refill the map. Each lookup goes through Text, which locks for itself and returns a
 * copy; the bool, float and int lookups convert that copy with RemoteValue, and call
 * ReportUnreadable when it does not convert. As mutex_ is not recursive, Text, File and
 * ReportUnreadable must be called without holding it.
 */
#include "engine/publisher/RemoteConfig.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/publisher/RemoteValue.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DataDirectory.h"
#include "engine/services/ErrorText.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

constexpr const char* kDefaultConfigFile = "remote-config.json";
// Begins with a semicolon because it is appended to the end of a message.
constexpr const char* kEveryDefault = "; every remote setting keeps its default";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Listed(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? "" : ", ";
        text += part;
    }
    return text;
}

// Initialized at program start for the sake of the AddReset call; the value itself is not read
// here. The shared client is first looked up when the reset runs.
const bool configResets = ProcessState::AddReset([] { RemoteConfig::Instance().Clear(); });

}  // namespace

RemoteConfig::RemoteConfig(std::filesystem::path file) {
    Configure(file);
}

RemoteConfig& RemoteConfig::Instance() {
    // Never destroyed, so that code running during static destruction can still look up.
    static RemoteConfig* shared = new RemoteConfig;
    return *shared;
}

void RemoteConfig::Clear() {
    std::lock_guard lock(mutex_);
    configured_.clear();
    readFile_.clear();
    readContents_.reset();
    readError_.clear();
    everRead_ = false;
    values_.clear();
    reported_.clear();
    known_.clear();
    asked_.clear();
}

void RemoteConfig::Configure(const std::filesystem::path& file) {
    std::error_code ec;
    // An empty path stays empty, as that is what File takes to mean the default file. If the path
    // cannot be made absolute, it is kept as given.
    std::filesystem::path absolute = file.empty() ? file : std::filesystem::absolute(file, ec);
    std::lock_guard lock(mutex_);
    configured_ = ec ? file : absolute;
}

void RemoteConfig::SetKnownNames(std::set<std::string, std::less<>> names) {
    std::lock_guard lock(mutex_);
    known_ = std::move(names);
}

std::set<std::string, std::less<>> RemoteConfig::NamesAskedFor() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

std::filesystem::path RemoteConfig::File() const {
    std::filesystem::path configured;
    {
        std::lock_guard lock(mutex_);
        configured = configured_;
    }
    // The data directory is looked up on each call and not stored, so the default follows a change
    // of directory.
    return configured.empty() ? DataDirectory::Path() / kDefaultConfigFile : configured;
}

void RemoteConfig::Refresh() {
    const std::filesystem::path file = File();
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    std::string readError;
    std::optional<std::vector<std::byte>> bytes;
    if (exists) {
        Expected<std::vector<std::byte>> read = AtomicFile::ReadAll(file);
        if (read) {
            bytes = std::move(*read);
        } else {
            readError = read.GetError();
        }
    } else if (ec) {
        // A file that is merely missing leaves ec clear. It is set when the question itself could
        // not be answered, for instance because a parent folder may not be searched.
        readError = "cannot examine " + file.string() + ": " + ec.message();
    }
    // Kept apart from an empty text: a missing file gives no contents, while a file of zero bytes
    // gives an empty string, which goes to Parse and is reported as invalid JSON.
    std::optional<std::string> contents;
    if (bytes) {
        contents.emplace(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }

    std::lock_guard lock(mutex_);
    // The read error is compared too, so a file that keeps failing in the same way is logged once.
    // everRead_ lets the first Refresh after construction or Clear through. Returning here keeps
    // both values_ and reported_.
    if (everRead_ && readFile_ == file && readContents_ == contents && readError_ == readError) {
        return;
    }
    everRead_ = true;
    readFile_ = file;
    readContents_ = contents;
    readError_ = readError;
    // Emptied before the outcome is known, so a failed read leaves no old values behind. Clearing
    // reported_ lets the new contents be warned about afresh.
    values_.clear();
    reported_.clear();
    if (!readError.empty()) {
        Log::Error("remote settings: " + readError + kEveryDefault);
    } else if (!contents) {
        Log::Info("no remote settings file " + file.string() + kEveryDefault);
    } else if (std::string problem = Parse(*contents); !problem.empty()) {
        Log::Error("remote settings file " + file.string() + " " + problem);
    } else {
        Log::Info("read " + std::to_string(values_.size()) + " remote settings from " + file.string());
    }
    // Reached only when the read differs from the last one, so names set after a Refresh are
    // compared at the next Refresh that finds a change.
    if (contents && !known_.empty()) {
        std::vector<std::string> unknown;
        for (const auto& [name, value] : values_) {
            if (known_.count(name) == 0) {
                unknown.push_back(Quoted(name));
            }
        }
        if (!unknown.empty()) {
            std::vector<std::string> known(known_.begin(), known_.end());
            Log::Warning("remote settings file " + file.string() + ": unknown " +
                         (unknown.size() == 1 ? "setting " : "settings ") + Listed(unknown) +
                         ", ignored; the known ones are " + Listed(known));
        }
    }
}

// The caller holds mutex_ and has emptied values_; nothing is stored until the whole text has
// parsed as an object. The returned problem continues a sentence that starts with the file name.
std::string RemoteConfig::Parse(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return "is not valid JSON (" + ErrorText::FromJsonException(e.what()) + ")" + kEveryDefault;
    }
    if (!document.is_object()) {
        return std::string("holds a JSON ") + document.type_name() + ", not an object of names to texts" +
               kEveryDefault;
    }
    std::vector<std::string> notTexts;
    for (const auto& [name, value] : document.items()) {
        if (value.is_string()) {
            values_[name] = value.get<std::string>();
        } else {
            notTexts.push_back(Quoted(name) + " (" + ErrorText::Shortened(value.dump()) + ")");
        }
    }
    if (notTexts.empty()) {
        return {};
    }
    // With three names of which one holds a number, values_ has two entries and the message says
    // that the other 2 apply. The count is right only because values_ was empty at the start.
    return "gives values that are not texts for " + Listed(notTexts) +
           "; write every value in quotes. Those settings keep their defaults, the other " +
           std::to_string(values_.size()) + " apply";
}

std::optional<std::string> RemoteConfig::Text(std::string_view name) const {
    std::lock_guard lock(mutex_);
    // The name is noted whether or not it has a value. Looking first avoids building a string for
    // a name already in the set.
    if (asked_.find(name) == asked_.end()) {
        asked_.emplace(name);
    }
    const auto found = values_.find(name);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void RemoteConfig::ReportUnreadable(std::string_view name, std::string_view kind, const std::string& text,
                                    const std::string& fallback) const {
    std::string file;
    {
        std::lock_guard lock(mutex_);
        // The kinds passed in hold no line break, so the first one ends the kind and two different
        // pairs cannot share a key. A setting read both as int and as bool can thus be reported
        // once for each.
        std::string key = std::string(kind) + '\n' + std::string(name);
        if (!reported_.insert(std::move(key)).second) {
            return;
        }
        // Copied under the lock, so that the warning can be logged after it is released.
        file = readFile_.string();
    }
    Log::Warning("remote setting " + Quoted(name) + " in " + file + " is " +
                 Quoted(ErrorText::Shortened(text)) + ", not " + std::string(kind) + "; using the default " +
                 fallback);
}

bool RemoteConfig::Has(std::string_view name) const {
    return Text(name).has_value();
}

std::string RemoteConfig::GetString(std::string_view name, std::string_view fallback) const {
    std::optional<std::string> text = Text(name);
    // An empty text in the file counts as found and is returned; the fallback serves only an
    // absent name.
    return text ? std::move(*text) : std::string(fallback);
}

bool RemoteConfig::GetBool(std::string_view name, bool fallback) const {
    const std::optional<std::string> text = Text(name);
    // An absent name gives the fallback silently; only a text that is present but does not convert
    // is reported. GetFloat and GetInt follow the same steps.
    if (!text) {
        return fallback;
    }
    if (const auto value = RemoteValue::ReadBool(*text)) {
        return *value;
    }
    ReportUnreadable(name, "true or false", *text, fallback ? "true" : "false");
    return fallback;
}

float RemoteConfig::GetFloat(std::string_view name, float fallback) const {
    const std::optional<std::string> text = Text(name);
    if (!text) {
        return fallback;
    }
    if (const auto value = RemoteValue::ReadFloat(*text)) {
        return *value;
    }
    ReportUnreadable(name, "a number with \".\" as the decimal point", *text,
                     RemoteValue::FloatText(fallback));
    return fallback;
}

int RemoteConfig::GetInt(std::string_view name, int fallback) const {
    const std::optional<std::string> text = Text(name);
    if (!text) {
        return fallback;
    }
    if (const auto value = RemoteValue::ReadInt(*text)) {
        return *value;
    }
    ReportUnreadable(name, "a whole number", *text, std::to_string(fallback));
    return fallback;
}

}  // namespace engine
