#pragma once

namespace engine {

// Registers the drawing components (MeshRenderer, DirectionalLight) for scenes and templates.
class RenderTypes {
public:
    static void Register();
};

}  // namespace engine
