#pragma once
#include "engine/camera/Ray.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rects. `cam` is the camera of the rect's canvas:
// nullptr for a screen-space overlay canvas, whose world space is screen pixels.
class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // The point of the rect's plane under the screen point, relative to the rect's pivot in
    // its local units; false when the screen ray misses the plane (parallel, or behind).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                   const Camera* cam, Vec2& localPoint);
    // cam nullptr: (world.x, world.y).
    static Vec2 WorldToScreenPoint(const Camera* cam, Vec3 world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* cam);

    // The same in two steps, so that one ray can test many rects: the ray through a screen
    // point (cam nullptr: straight into an overlay canvas), then where it meets a rect's plane.
    static Ray ScreenRay(Vec2 screenPoint, const Camera* cam);
    static bool RayToLocalPoint(const RectTransform& rect, const Ray& ray, Vec2& localPoint);
    // The same for a rect whose LocalToWorld is `toWorld`.
    static bool RayToLocalPoint(const Mat4& toWorld, const Ray& ray, Vec2& localPoint);
};

}  // namespace engine
