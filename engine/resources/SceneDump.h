#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/services/Expected.h"

namespace engine {

// The state of a world as JSON, for automated checks of a run:
// {"frame": N, "time": S, "objects": [...], "statics": {"ClassName": {"field": value}}}.
// Every object in hierarchy order, inactive ones included:
// {"path", "sibling", "active", "activeInHierarchy", "position", "rotation" [x, y, z, w],
//  "scale" (world pose, lossy scale), "components": [{"type", "enabled", "fields"}]}, with every
// registered field. Floats are written as the shortest text that reads back to the same float,
// and the same world state always gives the same bytes.
class SceneDump {
public:
    static nlohmann::ordered_json ToJson(const World& world);
    static std::string ToText(const World& world);
    // Written atomically; a message naming the file when it cannot be written.
    static Status WriteFile(const World& world, const std::filesystem::path& file);
};

}  // namespace engine
