#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Expected.h"

namespace engine {

// The scenes of the game in build order, from the resource "Scenes/BuildOrder":
// {"scenes": ["Scenes/Loading", "Scenes/Game"]}; index 0 opens first.
class BuildOrder {
public:
    static constexpr std::string_view kResourcePath = "Scenes/BuildOrder";
    // A missing or malformed file or an invalid scene path comes back as a message naming it.
    static Expected<std::vector<std::string>> Read(std::string_view resourcePath = kResourcePath);
};

}  // namespace engine
