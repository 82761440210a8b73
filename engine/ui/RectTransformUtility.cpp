#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenRay(Vec2 screenPoint, const Camera* cam) {
    if (cam != nullptr) {
        return cam->ScreenPointToRay(screenPoint);
    }
    // Overlay: screen pixels are world units; look straight into the screen.
    return Ray{Vec3(screenPoint, -1.0e5f), Vec3(0.0f, 0.0f, 1.0f)};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* cam, Vec2& localPoint) {
    return RayToLocalPoint(rect, ScreenRay(screenPoint, cam), localPoint);
}

bool RectTransformUtility::RayToLocalPoint(const RectTransform& rect, const Ray& ray, Vec2& localPoint) {
    return RayToLocalPoint(rect.LocalToWorld(), ray, localPoint);
}

bool RectTransformUtility::RayToLocalPoint(const Mat4& toWorld, const Ray& ray, Vec2& localPoint) {
    // The rect's plane from its in-plane axes, so that a zero z scale (a flat scale tween)
    // still leaves a plane to hit.
    const Vec3 origin(toWorld * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const Vec3 axisX(toWorld * Vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const Vec3 axisY(toWorld * Vec4(0.0f, 1.0f, 0.0f, 0.0f));
    const Vec3 normal = glm::cross(axisX, axisY);
    const float facing = glm::dot(normal, ray.direction);
    if (!std::isfinite(facing) || std::abs(facing) < 1e-12f) {
        return false;
    }
    const float distance = glm::dot(origin - ray.origin, normal) / facing;
    if (!std::isfinite(distance) || distance < 0.0f) {
        return false;
    }
    // Local coordinates along the two axes (which need not be orthogonal or of unit length).
    const Vec3 d = ray.GetPoint(distance) - origin;
    const float xx = glm::dot(axisX, axisX);
    const float xy = glm::dot(axisX, axisY);
    const float yy = glm::dot(axisY, axisY);
    const float det = xx * yy - xy * xy;
    if (!std::isfinite(det) || std::abs(det) < 1e-20f) {
        return false;
    }
    const float dx = glm::dot(axisX, d);
    const float dy = glm::dot(axisY, d);
    localPoint = Vec2((dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det);
    return true;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    if (cam == nullptr) {
        return Vec2(world);
    }
    return Vec2(cam->WorldToScreenPoint(world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* cam) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) &&
           rect.LocalRect().Contains(local);
}

}  // namespace engine
