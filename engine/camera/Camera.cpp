/*
 * Turns a camera's transform, lens fields and the current screen size into view and projection
 * matrices, then uses these to map world points to pixels and pixels back to rays. Nothing is
 * cached: each call reads the inputs again. The projection takes its lens through Lens, which
 * replaces unusable values on the way out and leaves the fields as they were set. Main picks one
 * camera from the enlisted instances.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/HierarchyOrder.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
}

float Camera::Aspect() const {
    const Vec2 size = Input::ScreenSize();
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return 1.0f;
    }
    return size.x / size.y;
}

void Camera::Lens(float& fov, float& nearPlane, float& farPlane) const {
    fov = fieldOfView;
    nearPlane = nearClipPlane;
    farPlane = farClipPlane;
    std::string problem;
    // Written as a negated range test so that NaN, which fails every comparison, also takes the
    // fallback.
    if (!(fov > 0.0f && fov < 180.0f)) {
        problem = "field of view " + std::to_string(fieldOfView) + " is outside (0, 180); using 60";
        fov = 60.0f;
    }
    if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) {
        problem += (problem.empty() ? "" : "; ") + std::string("near clip plane must be positive; using 0.3");
        nearPlane = 0.3f;
    }
    // Compares with the near plane as corrected above, so the order matters: near -1 and far 0.2
    // come out as 0.3 and 300.
    if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) {
        problem += (problem.empty() ? "" : "; ") + std::string("far clip plane must lie beyond the near one");
        farPlane = nearPlane * 1000.0f;
    }
    // One flag covers all three checks, so a camera that has warned once stays silent about later
    // problems.
    if (!problem.empty() && !reported_) {
        reported_ = true;
        Log::Warning("Camera on '" + Object().Path() + "': " + problem);
    }
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // World to camera-local (forward +Z), then flip Z into GL's looking-down -Z.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Built from position and rotation alone, so the transform's scale never stretches the view.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    float fov = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    Lens(fov, nearPlane, farPlane);
    return glm::perspectiveRH_NO(glm::radians(fov), Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
    const Vec2 size = Input::ScreenSize();
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // w is the distance along the view axis, zero for a point level with the camera, where the
    // divide below has no result.
    if (clip.w == 0.0f) {
        return Vec3(size * 0.5f, depth);
    }
    const Vec2 ndc = Vec2(clip.x, clip.y) / clip.w;
    return Vec3((ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, depth);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Vec2 size = Input::ScreenSize();
    const Vec2 safe(size.x > 0.0f ? size.x : 1.0f, size.y > 0.0f ? size.y : 1.0f);
    // Pixels to [-1, 1]: on an 800 by 600 screen, (400, 300) gives (0, 0) and (800, 600) gives (1,
    // 1).
    const Vec2 ndc = screen / safe * 2.0f - 1.0f;
    const Mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    const Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    const Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous; dividing by w brings them back to world space.
    const Vec3 from = Vec3(nearPoint) / nearPoint.w;
    const Vec3 to = Vec3(farPoint) / farPoint.w;
    return Ray{from, glm::normalize(to - from)};
}

Camera* Camera::Main() {
    World* world = World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    // As a depth-first walk of the world would find it, from the few cameras there are: a tagged
    // camera before an untagged one, then hierarchy order, then component order on one object.
    Camera* best = nullptr;
    bool bestTagged = false;
    std::vector<std::size_t> bestKey;
    ForEach([&](Camera& camera) {
        if (!camera.IsActiveAndEnabled() || camera.Object().GetWorld() != world) {
            return;
        }
        const SceneObject& object = camera.Object();
        const bool tagged = object.CompareTag(kMainTag);
        // Past this test the camera is either tagged or competing with an untagged best, so
        // comparing keys never lets an untagged camera displace a tagged one.
        if (best != nullptr && bestTagged && !tagged) {
            return;
        }
        std::vector<std::size_t> key = HierarchyOrder::KeyOf(object);
        bool better = best == nullptr || (tagged && !bestTagged) || key < bestKey;
        // Equal keys mean both cameras sit on one object, so whichever its component list reaches
        // first wins, whatever order ForEach visits them in.
        if (best != nullptr && !better && key == bestKey) {
            // One object: the earlier component.
            for (const auto& component : object.Components()) {
                if (component.get() == best || component.get() == &camera) {
                    better = component.get() == &camera;
                    break;
                }
            }
        }
        if (better) {
            best = &camera;
            bestTagged = tagged;
            bestKey = std::move(key);
        }
    });
    return best;
}

}  // namespace engine
