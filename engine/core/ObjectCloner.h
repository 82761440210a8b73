#pragma once
#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

// Deep copy of an object tree for instancing templates: names, tags, layers, active flags,
// local poses, components with their authored values, children. Reference fields that point
// inside the source tree are remapped to the copies (through the type registry); references to
// outside objects are kept. The copy is detached.
class ObjectCloner {
public:
    static std::unique_ptr<SceneObject> Clone(const SceneObject& source);
};

}  // namespace engine
