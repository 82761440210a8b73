#pragma once
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/resources/SceneData.h"

namespace engine {

// Reads scene files, {"name": "Game", "objects": [nodes]} (nodes as in NodeBuilder), into
// detached trees. Touches no World, so it may run on a loading thread. Object references are
// paths from the top of the file ("Root/Child/Name"). Throws ResourceError.
class SceneLoader {
public:
    static SceneData Load(std::string_view scenePath);
    // From a parsed document; `file` names it in errors, `scenePath` is kept in the result.
    static SceneData Build(const Json& document, const std::string& file, std::string scenePath = {});
};

}  // namespace engine
