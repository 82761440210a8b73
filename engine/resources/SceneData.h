#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// A scene read from its file: detached root trees, ready for World::AdoptScene.
struct SceneData {
    std::string name;  // the file's "name", else the last segment of its path
    std::string path;  // resource path, "Scenes/Game"; empty when built from a document
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
