#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/FieldCodecFwd.h"
#include "engine/resources/AssetReader.h"
#include "engine/services/Expected.h"

namespace engine {

// Assets by resource path, relative to an asset root and without extension:
// "Scriptables/DataBases" is <root>/Scriptables/DataBases.json, "Sounds/bonus" is
// <root>/Sounds/bonus.wav. Process-wide, like the assets themselves; safe to use from a
// loading thread (one lock serialises every cache).
//
// The root is, unless set: the environment variable the app names (SetRootVariable) when set,
// else the asset folder of an installed copy, found from the executable (SetInstalledRoot),
// else assets/ next to the executable, else the source tree's assets/ (a build folder's
// executable), each when it exists; else assets/ next to the executable. Extra
// roots (AddRoot, such as the samples' assets) are searched after it, in the order added, so
// they add files but never shadow the root's own.
//
// Load* calls report a problem in the log (file, JSON pointer, what was expected) and return
// null; Require* and ReadJson throw ResourceError instead.
class Resources {
public:
    static std::filesystem::path Root();
    // Changes the root and empties every cache (see TemplateCache::Clear for templates).
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path DefaultRoot();
    // A root searched after the main one; kept when the main root changes.
    static void AddRoot(std::filesystem::path root);
    static void RemoveExtraRoots();
    // The environment variable that may name the default root; empty: none is read.
    static void SetRootVariable(std::string name);
    // Where an installed copy keeps its assets, relative to the executable's folder, such as
    // "../share/game/assets"; empty: none.
    static void SetInstalledRoot(std::filesystem::path relativeToExecutable);
    static void ClearCache();

    // <root>/<path><extension> of the first root holding that file (the main root when none
    // does), for a valid path; throws ResourceError otherwise.
    static std::filesystem::path FileFor(std::string_view path, std::string_view extension);
    // The first existing <root>/<path><ext> in the caller's order of extensions (".wav"; the dot
    // may be left out), remembered once found. What is wrong when the path is invalid or no
    // such file exists.
    static Expected<std::filesystem::path> FindFile(std::string_view path,
                                                    std::initializer_list<std::string_view> extensions);

    // The parsed JSON file of a resource. Not cached: scenes are read anew on every load.
    static Json ReadJson(std::string_view path);

    // An object template's prototype (detached), for World::Instantiate; cached per path.
    static const SceneObject* LoadTemplate(std::string_view path);
    static const SceneObject& RequireTemplate(std::string_view path);
    static TemplateRef LoadTemplateRef(std::string_view path);

    // A design-data asset of class T (see AssetFields), built once per path and shared.
    template <DescribedAsset T>
    static std::shared_ptr<const T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<const T>(
            LoadAssetErased(path, typeid(T), [](const Json& document, const std::string& file) {
                return std::shared_ptr<const void>(AssetReader::Read<T>(document, file));
            }));
    }

private:
    using AssetFactory = std::shared_ptr<const void> (*)(const Json& document, const std::string& file);
    static std::shared_ptr<const void> LoadAssetErased(std::string_view path, std::type_index type,
                                                       AssetFactory read);
};

}  // namespace engine
