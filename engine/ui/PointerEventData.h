#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;
class SceneObject;

// What a pointer handler learns about the event it receives. Positions are screen pixels,
// origin at the bottom left.
struct PointerEventData {
    Vec2 position{0.0f};
    // Movement since the previous event of this pointer.
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
    // The camera of the canvas that took the press (nullptr for an overlay canvas).
    const Camera* pressEventCamera = nullptr;
    // The object whose handler took the press, and the one that receives the drag.
    SceneObject* pointerPress = nullptr;
    SceneObject* pointerDrag = nullptr;
    bool dragging = false;
};

}  // namespace engine
