#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Resource paths name assets relative to the asset root, without extension: "Prefabs/Money".
// Paths come from data files, so they are checked before they touch the file system: a valid
// path can never leave the asset root.
class ResourcePath {
public:
    // What is wrong with `path`, or nothing when it is a valid resource path.
    static std::optional<std::string> Problem(std::string_view path);
    // Throws ResourceError naming the problem.
    static void Check(std::string_view path);
};

}  // namespace engine
