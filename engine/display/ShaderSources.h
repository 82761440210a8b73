#pragma once
#include <string>

namespace engine {

// GLSL 3.30 sources of the renderer's programs.
class ShaderSources {
public:
    // Faces lit by the sun and ambient light, with or without the shadow map: the attributes of
    // LitVertex, 0 position, 1 shadow lookup point, 2 ambient and 3 sun colour (normalized).
    static const char* LitVertex();
    static std::string LitFragment(bool shadows);
    // Depth only, into the shadow map: 0 world position.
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
