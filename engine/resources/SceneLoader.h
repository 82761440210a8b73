#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldCodecFwd.h"
#include "engine/resources/SceneData.h"
#include "engine/services/Expected.h"

namespace engine {

// Reads scene files, {"name": "Game", "objects": [nodes]} (nodes as in NodeBuilder), into
// detached trees. Touches no World, so it may run on a loading thread. Object references are
// paths from the top of the file ("Root/Child/Name").
class SceneLoader {
public:
    // The scene, or what is wrong with it: "<file>: <JSON pointer>: <problem>".
    static Expected<SceneData> Load(std::string_view scenePath);
    // From a parsed document; `file` names it in errors, `scenePath` is kept in the result.
    // Throws ResourceError.
    static SceneData Build(const Json& document, const std::string& file, std::string scenePath = {});
};

}  // namespace engine
