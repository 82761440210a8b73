#include "engine/resources/Resources.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/resources/JsonFile.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/TemplateCache.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

struct ResourceState {
    std::recursive_mutex mutex;
    std::optional<fs::path> root;
    TemplateCache templates;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>, std::less<>> assets;
    std::map<std::string, fs::path, std::less<>> files;
};

// Never destroyed: prototypes may be referenced by objects that outlive static destruction order.
ResourceState& State() {
    static ResourceState* state = new ResourceState;
    return *state;
}

fs::path RootLocked(ResourceState& state) {
    if (!state.root) {
        state.root = Resources::DefaultRoot();
    }
    return *state.root;
}
}  // namespace

fs::path Resources::DefaultRoot() {
    if (const char* fromEnvironment = std::getenv("STACKFORT_ASSETS");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fs::path(fromEnvironment);
    }
    std::error_code error;
#ifdef STACKFORT_SOURCE_DIR
    const fs::path source = fs::path(STACKFORT_SOURCE_DIR) / "assets";
    if (fs::is_directory(source, error)) {
        return source;
    }
#endif
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        return executable.parent_path() / "assets";
    }
    return fs::path("assets");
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
    state.templates.Clear();
    state.assets.clear();
    state.files.clear();
}

void Resources::ClearCache() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.templates.Clear();
    state.assets.clear();
    state.files.clear();
}

fs::path Resources::FileFor(std::string_view path, std::string_view extension) {
    ResourcePath::Check(path);
    return Root() / (std::string(path) + std::string(extension));
}

Expected<fs::path> Resources::FindFile(std::string_view path,
                                       std::initializer_list<std::string_view> extensions) {
    if (auto problem = ResourcePath::Problem(path)) {
        return Unexpected(std::move(*problem));
    }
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
    const fs::path root = RootLocked(state);
    std::string tried;
    for (const std::string_view ext : extensions) {
        const std::string suffix =
            ext.empty() || ext.front() == '.' ? std::string(ext) : "." + std::string(ext);
        fs::path candidate = root / (std::string(path) + suffix);
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored)) {
            state.files.emplace(std::move(key), candidate);
            return candidate;
        }
        tried += (tried.empty() ? "" : ", ") + candidate.string();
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
    try {
        return &RequireTemplate(path);
    } catch (const ResourceError& e) {
        Log::Error("Cannot load template '" + std::string(path) + "': " + e.what());
        return nullptr;
    }
}

TemplateRef Resources::LoadTemplateRef(std::string_view path) {
    return TemplateRef{std::string(path), LoadTemplate(path)};
}

std::shared_ptr<const void> Resources::LoadAssetErased(std::string_view path, std::type_index type,
                                                       AssetFactory read) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    auto key = std::make_pair(std::string(path), type);
    if (auto it = state.assets.find(key); it != state.assets.end()) {
        return it->second;
    }
    try {
        const Json document = ReadJson(path);
        std::shared_ptr<const void> asset = read(document, FileFor(path, ".json").string());
        state.assets.emplace(std::move(key), asset);
        return asset;
    } catch (const ResourceError& e) {
        Log::Error("Cannot load asset '" + std::string(path) + "': " + e.what());
        return nullptr;
    }
}

}  // namespace engine
