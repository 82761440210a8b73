#pragma once
#include "engine/core/FieldLoadContext.h"

namespace engine {

// Field loading for design-data assets: templates load through Resources; assets live outside
// any scene, so object references are refused.
class AssetLoadContext : public FieldLoadContext {
public:
    void ResolveObject(std::string_view path, std::function<void(SceneObject*)> assign) override;
    const SceneObject* LoadTemplate(std::string_view resourcePath) override;
};

}  // namespace engine
