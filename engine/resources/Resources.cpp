/*
 * Finds asset files under an ordered list of roots and keeps what was loaded, in one process-wide
 * state behind one mutex. FileFor and FindFile turn a resource path into a file, and ReadJson and
 * LoadAssetErased build on FileFor. Changing the main root or the extra roots empties the caches,
 * since the same path may then mean another file. SetRootVariable and SetInstalledRoot only feed
 * DefaultRoot: a main root already chosen stays until SetRoot or the reset hook replaces it, so
 * call them before the first lookup.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/resources/JsonFile.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/TemplateCache.h"
#include "engine/services/Log.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

struct ResourceState {
    // Recursive because locked calls nest: LoadAssetErased holds it while ReadJson and FileFor
    // lock it again, and RootLocked reaches DefaultRoot, which locks it too. A plain mutex would
    // deadlock there.
    std::recursive_mutex mutex;
    // Empty until a root is first needed or set.
    std::optional<fs::path> root;
    std::vector<fs::path> extraRoots;
    std::string rootVariable;
    fs::path installedRoot;
    TemplateCache templates;
    // The type is part of the key because the pointer is cast back to the class it was built as;
    // one file read as two classes gives two entries.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>, std::less<>> assets;
    std::map<std::string, fs::path, std::less<>> files;
};

// Never destroyed: prototypes may be referenced by objects that outlive static destruction order.
ResourceState& State() {
    static ResourceState* state = new ResourceState;
    return *state;
}

// The caller holds the mutex. The default is worked out once and kept, so a later change of the
// environment variable does not move a root in use.
fs::path RootLocked(ResourceState& state) {
    if (!state.root) {
        state.root = Resources::DefaultRoot();
    }
    return *state.root;
}

// The root first, then the extra roots in the order they were added.
std::vector<fs::path> RootsLocked(ResourceState& state) {
    std::vector<fs::path> roots{RootLocked(state)};
    roots.insert(roots.end(), state.extraRoots.begin(), state.extraRoots.end());
    return roots;
}

// The caller holds the mutex. Assets handed out earlier live on through their own shared_ptr; only
// the cache's share is dropped.
void ClearCachesLocked(ResourceState& state) {
    state.templates.Clear();
    state.assets.clear();
    state.files.clear();
}

// The caches stay when the root is the default already: they are costly to fill again.
const bool rootResets = ProcessState::AddReset([] {
    // DefaultRoot is worked out afresh here, so a changed environment variable is noticed. Extra
    // roots are left as they are.
    if (Resources::Root() != Resources::DefaultRoot()) {
        Resources::SetRoot(Resources::DefaultRoot());
    }
});
}  // namespace

fs::path Resources::DefaultRoot() {
    std::string variable;
    fs::path installed;
    {
        ResourceState& state = State();
        std::lock_guard lock(state.mutex);
        variable = state.rootVariable;
        installed = state.installedRoot;
    }
    // An empty value counts as unset. Any other value is returned as it stands, without testing
    // that the directory exists.
    if (const char* fromEnvironment = variable.empty() ? nullptr : std::getenv(variable.c_str());
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fs::path(fromEnvironment);
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, this is a path relative to the working directory.
    const fs::path besideExecutable = error ? fs::path("assets") : executable.parent_path() / "assets";
    if (!error && !installed.empty()) {
        // For an executable /opt/game/bin/run and "../share/game/assets" this gives
        // /opt/game/share/game/assets. The ".." is removed from the text alone, without resolving
        // symbolic links.
        if (fs::path root = (executable.parent_path() / installed).lexically_normal();
            fs::is_directory(root, error)) {
            return root;
        }
    }
    if (fs::is_directory(besideExecutable, error)) {
        return besideExecutable;
    }
#ifdef BUILD_SOURCE_DIR
    const fs::path source = fs::path(BUILD_SOURCE_DIR) / "assets";
    if (fs::is_directory(source, error)) {
        return source;
    }
#endif
    // Nothing was found, but callers still need a root, and this one gives their error messages a
    // definite place to name.
    return besideExecutable;
}

fs::path Resources::Root() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    return RootLocked(state);
}

void Resources::SetRoot(fs::path root) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.root = std::move(root);
    ClearCachesLocked(state);
}

void Resources::AddRoot(fs::path root) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    // Adding a root twice keeps its first place in the search order. Paths are compared as
    // written, so "a" and "./a" count as two roots.
    if (std::find(state.extraRoots.begin(), state.extraRoots.end(), root) == state.extraRoots.end()) {
        state.extraRoots.push_back(std::move(root));
    }
    ClearCachesLocked(state);
}

void Resources::RemoveExtraRoots() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.extraRoots.clear();
    ClearCachesLocked(state);
}

void Resources::SetRootVariable(std::string name) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.rootVariable = std::move(name);
}

void Resources::SetInstalledRoot(fs::path relativeToExecutable) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.installedRoot = std::move(relativeToExecutable);
}

void Resources::ClearCache() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    ClearCachesLocked(state);
}

fs::path Resources::FileFor(std::string_view path, std::string_view extension) {
    ResourcePath::Check(path);
    const std::string name = std::string(path) + std::string(extension);
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    const std::vector<fs::path> roots = RootsLocked(state);
    for (const fs::path& root : roots) {
        // With an error code, a root that cannot be examined counts as not holding the file
        // instead of throwing.
        std::error_code ignored;
        if (fs::is_regular_file(root / name, ignored)) {
            return root / name;
        }
    }
    // The list holds at least the main root, so front() is valid. The returned file need not
    // exist; ReadJson tests for that itself.
    return roots.front() / name;
}

Expected<fs::path> Resources::FindFile(std::string_view path,
                                       std::initializer_list<std::string_view> extensions) {
    if (auto problem = ResourcePath::Problem(path)) {
        return Unexpected(std::move(*problem));
    }
    // The key is the path followed by each extension on a new line, so asking for the same path
    // with other extensions, or in another order, gets its own entry.
    std::string key(path);
    for (const std::string_view ext : extensions) {
        key += '\n';
        key += ext;
    }
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    if (auto it = state.files.find(key); it != state.files.end()) {
        return it->second;
    }
    std::string tried;
    // Roots are the outer loop: the last extension in the main root wins over the first extension
    // in an extra root.
    for (const fs::path& root : RootsLocked(state)) {
        for (const std::string_view ext : extensions) {
            // "wav" and ".wav" both give ".wav"; an empty extension adds nothing.
            const std::string suffix =
                ext.empty() || ext.front() == '.' ? std::string(ext) : "." + std::string(ext);
            fs::path candidate = root / (std::string(path) + suffix);
            std::error_code ignored;
            if (fs::is_regular_file(candidate, ignored)) {
                // Only hits are remembered. A miss searches again next time, so a file added later
                // is found without clearing the cache.
                state.files.emplace(std::move(key), candidate);
                return candidate;
            }
            tried += (tried.empty() ? "" : ", ") + candidate.string();
        }
    }
    return Unexpected("no resource '" + std::string(path) + "' (looked for " +
                      (tried.empty() ? "nothing" : tried) + ")");
}

Json Resources::ReadJson(std::string_view path) {
    const fs::path file = FileFor(path, ".json");
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) {
        throw ResourceError("no resource '" + std::string(path) + "' (no file " + file.string() + ")");
    }
    return JsonFile::Read(file);
}

const SceneObject& Resources::RequireTemplate(std::string_view path) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.templates.Get(path);
}

const SceneObject* Resources::LoadTemplate(std::string_view path) {
    // Only ResourceError becomes a null result; other exceptions pass through to the caller.
    try {
        return &RequireTemplate(path);
    } catch (const ResourceError& e) {
        Log::Error("Cannot load template '" + std::string(path) + "': " + e.what());
        return nullptr;
    }
}

TemplateRef Resources::LoadTemplateRef(std::string_view path) {
    // The path is kept even when loading failed, so the reference still tells which template was
    // meant.
    return TemplateRef{std::string(path), LoadTemplate(path)};
}

std::shared_ptr<const void> Resources::LoadAssetErased(std::string_view path, std::type_index type,
                                                       AssetFactory read) {
    ResourceState& state = State();
    // Held while the file is read and built, so a second thread asking for the same asset waits
    // and then gets the cached one.
    std::lock_guard lock(state.mutex);
    auto key = std::make_pair(std::string(path), type);
    if (auto it = state.assets.find(key); it != state.assets.end()) {
        return it->second;
    }
    try {
        const Json document = ReadJson(path);
        std::shared_ptr<const void> asset = read(document, FileFor(path, ".json").string());
        // Reached only when reading succeeded: a failed asset is tried, and logged, again on the
        // next request.
        state.assets.emplace(std::move(key), asset);
        return asset;
    } catch (const ResourceError& e) {
        Log::Error("Cannot load asset '" + std::string(path) + "': " + e.what());
        return nullptr;
    }
}

}  // namespace engine
