/*
 * Works out where game data lives, trying an override, then the environment, then the working
 * directory, and creates folders on request. The override, the folder name and the last fallback
 * warned about sit in one state behind a mutex. Nothing is cached: a lookup reads that state and
 * the environment anew, so a changed folder name shows in the next result unless an override hides
 * it. Looking up a path creates nothing on disk; Create does that.
 */
#include "engine/services/DataDirectory.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

struct OverrideState {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;
    std::string folderName = DataDirectory::kDefaultFolderName;
    std::filesystem::path lastWarnedFallback;
};

OverrideState& Overrides() {
    static OverrideState state;
    return state;
}

// An unset, empty or relative value counts as absent, so the lookup moves on to its next
// candidate.
std::optional<std::filesystem::path> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? std::optional(path) : std::nullopt;
}

const bool overrideResets = ProcessState::AddReset(&DataDirectory::ClearOverride);

}  // namespace

std::filesystem::path DataDirectory::Path() {
    OverrideState& state = Overrides();
    std::lock_guard lock(state.mutex);
    if (state.path) {
        return *state.path;
    }
    if (const auto xdg = AbsoluteVariable("XDG_DATA_HOME")) {
        return *xdg / state.folderName;
    }
    if (const auto home = AbsoluteVariable("HOME")) {
        return *home / ".local" / "share" / state.folderName;
    }
    // The error_code overload keeps a vanished working directory from throwing. "." then stands
    // in, so the default name gives "./game-data".
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    const std::filesystem::path fallback =
        (ec ? std::filesystem::path(".") : current) / (state.folderName + "-data");
    // The save path is asked for on every save; say it once, not every time.
    if (fallback != state.lastWarnedFallback) {
        state.lastWarnedFallback = fallback;
        // The mutex is still held here and is not recursive, so nothing reached from logging may
        // call back into this class.
        Log::Warning("neither XDG_DATA_HOME nor HOME names an absolute folder; keeping game data in " +
                     fallback.string());
    }
    return fallback;
}

void DataDirectory::SetFolderName(std::string name) {
    OverrideState& state = Overrides();
    std::lock_guard lock(state.mutex);
    state.folderName = name.empty() ? std::string(kDefaultFolderName) : std::move(name);
}

void DataDirectory::SetOverride(const std::filesystem::path& path) {
    if (path.empty()) {
        // This must come before the lock below, because ClearOverride locks the same non-recursive
        // mutex.
        ClearOverride();
        return;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    OverrideState& state = Overrides();
    std::lock_guard lock(state.mutex);
    // If no absolute form can be found, the path is kept as given.
    state.path = ec ? path : absolute;
}

void DataDirectory::ClearOverride() {
    OverrideState& state = Overrides();
    std::lock_guard lock(state.mutex);
    state.path.reset();
}

bool DataDirectory::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

Status DataDirectory::Create(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A call that reports no error but leaves no folder is turned into a failure here.
    if (!ec && !Exists(path)) {
        ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) {
        return Unexpected("cannot create data folder " + path.string() + ": " + ec.message());
    }
    return Done{};
}

}  // namespace engine
