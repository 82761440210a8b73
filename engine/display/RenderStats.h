#pragma once
#include <cstddef>

namespace engine {

// What one frame's drawing cost.
struct RenderStats {
    int drawCalls = 0;
    // Mesh instances, blob shadows, particles and trail ribbons drawn in the main pass.
    std::size_t instances = 0;
    // Triangles submitted in every pass (shadow pass included).
    std::size_t triangles = 0;
};

}  // namespace engine
