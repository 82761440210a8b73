#pragma once
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphic;
class World;

// The root canvases of a world in draw order with their graphics in hierarchy order: what the
// renderer draws and, read backwards, what the pointer hits first.
struct UiLayer {
    Canvas* canvas = nullptr;
    // nullptr for overlay canvases.
    Camera* camera = nullptr;
    // World-space canvases: distance in front of the camera (not above zero: behind it).
    float depth = 0.0f;
    std::vector<Graphic*> graphics;
};

class UiCanvasOrder {
public:
    // Active objects and enabled components only; a disabled canvas hides its whole tree.
    // World-space canvases far to near, then screen-space camera canvases, then overlay ones,
    // each group by sortingOrder (ties in hierarchy order). sortingOrder never moves a canvas
    // out of its group: the overlay HUD is on top of every label in the world.
    static std::vector<UiLayer> Collect(const World& world);
};

}  // namespace engine
