#pragma once
#include <string>

namespace engine {

// GLSL 3.30 sources of the renderer's programs.
class ShaderSources {
public:
    // Meshes lit by the sun and ambient light, with or without the shadow map: attributes
    // 0 position, 1 normal, 2-5 model matrix columns, 6 colour, 7 (receiveShadows, 0, 0, 0).
    static const char* LitVertex();
    static std::string LitFragment(bool shadows);
    // Depth only, into the shadow map; same attributes as the lit program.
    static const char* DepthVertex();
    static const char* DepthFragment();
    // Camera-facing particle quads: 0 corner, 1 position and size, 2 colour.
    static const char* BillboardVertex();
    static const char* BillboardFragment();
    // Trail ribbons: 0 position, 1 colour.
    static const char* TrailVertex();
    static const char* TrailFragment();
};

}  // namespace engine
