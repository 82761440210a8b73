#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The scenes of the game in build order, from the resource "Scenes/BuildOrder":
// {"scenes": ["Scenes/Loading", "Scenes/Game"]}; index 0 opens first.
class BuildOrder {
public:
    static constexpr std::string_view kResourcePath = "Scenes/BuildOrder";
    // Throws ResourceError for a missing or malformed file or an invalid scene path.
    static std::vector<std::string> Read(std::string_view resourcePath = kResourcePath);
};

}  // namespace engine
