/*
 * Answers the two lookups an asset's fields can make: scene objects are always refused, templates
 * come from Resources.
 */
#include "engine/resources/AssetLoadContext.h"

#include <string>

#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

namespace engine {

void AssetLoadContext::ResolveObject(std::string_view path, std::function<void(SceneObject*)>) {
    throw FieldError("an asset cannot refer to the scene object '" + std::string(path) +
                     "'; refer to a template by resource path instead");
}

const SceneObject* AssetLoadContext::LoadTemplate(std::string_view resourcePath) {
    try {
        return &Resources::RequireTemplate(resourcePath);
    } catch (const ResourceError& e) {
        // Converted so that AssetReader::Read handles it as a field error and reports it through
        // FailField.
        throw FieldError(e.what());
    }
}

}  // namespace engine
