#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem;

// One particle as the GPU reads it: world position and size, then colour.
struct BillboardData {
    float positionSize[4];
    float color[4];
};

// Gathers the live particles of every system into one instance array, drawn as camera-facing
// quads in a single instanced call. Pure data, tested headless.
class BillboardBatcher {
public:
    void Clear() { billboards_.clear(); }
    // Every live particle of the system, in world space, with its current size and colour.
    // Invisible ones (size or alpha at or below zero) are left out.
    void Add(const ParticleSystem& system);
    // One billboard; a size or alpha at or below zero leaves it out.
    void Add(Vec3 position, float size, Color color);
    const std::vector<BillboardData>& Billboards() const { return billboards_; }

private:
    std::vector<BillboardData> billboards_;
};

}  // namespace engine
