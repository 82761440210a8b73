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
    // The frame's CPU work that needs no drawing, done while the 3D scene's shadow map is being
    // filled (a software rasterizer does that on its own threads). Draw follows in the same
    // frame; an overlay that prepares nothing does it all in Draw.
    virtual void Prepare(World& /*world*/, Vec2 /*viewport*/) {}
    // Draws over the frame, `viewport` pixels in size; returns the draw calls it made.
    virtual int Draw(World& world, Vec2 viewport) = 0;
    virtual void Shutdown() {}
};

}  // namespace engine
