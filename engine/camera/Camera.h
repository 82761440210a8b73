#pragma once
#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {

// A perspective view from its object's transform, looking along the transform's +Z with +Y up.
//
// Projection convention: the view matrix maps the camera's +Z (forward) to GL's -Z, so the view
// space is right-handed with +X right, +Y up and the camera looking down -Z, and the projection
// is the usual right-handed GL one with depth in [-1, 1]. Looking along world +Z with no
// rotation, world +X appears on the right of the screen.
// Screen points are pixels with the origin at the bottom left; the screen size comes from Input.
class Camera : public ComponentOf<Camera>, public InstanceList<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr const char* kMainTag = "MainCamera";
    static void Describe(TypeBuilder<Camera>& t);

    // Vertical field of view in degrees, in (0, 180).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Width over height of the screen (1 when the screen has no size).
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Pixels (origin bottom left); z is the distance in front of the camera along its forward.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The ray from the near plane through the pixel.
    Ray ScreenPointToRay(Vec2 screen) const;

    // The first enabled camera tagged MainCamera in the current world, else the first enabled
    // camera; nullptr when there is none.
    static Camera* Main();
    void OnEnterWorld() override { Enlist(); }

private:
    // Field of view and clip planes made usable; an unusable value is reported once.
    void Lens(float& fov, float& nearPlane, float& farPlane) const;
    mutable bool reported_ = false;
};

}  // namespace engine
