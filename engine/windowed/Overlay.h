#pragma once
#include "engine/core/Math.h"

namespace engine {

class World;

// Something a windowed run draws over the 3D scene every frame (the UI), in the order overlays
// were added. The runner calls Initialize once the GL context exists and Shutdown while it still
// does.
class Overlay {
public:
    virtual ~Overlay() = default;
    // False leaves the overlay out of the run (it logs why).
    virtual bool Initialize() { return true; }
    // Draws over the frame, `viewport` pixels in size; returns the draw calls it made.
    virtual int Draw(World& world, Vec2 viewport) = 0;
    virtual void Shutdown() {}
};

}  // namespace engine
