/*
 * Works out where UI rects lie by climbing the hierarchy: Size and LocalToWorld ask the parent
 * rect for its own, until a root canvas or a rect without a parent ends the climb. Corners and
 * screen rectangles are built from those two. Given a RectLayoutCache, each rect keeps its results
 * in memo_, stamped with the pass number, and reuses them while the stamp matches; without one
 * everything is worked out anew.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectCodec.h"
#include "engine/ui/RectLayoutCache.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiLookup.h"

namespace engine {

namespace {
// Where a root canvas's local space (pivot at the origin, canvas units) lies in the world.
Mat4 RootCanvasMatrix(const Canvas& canvas, const RectTransform& rect, RectLayoutCache* cache) {
    const Vec2 size = rect.Size(cache);
    const float scale = canvas.ScaleFactor();
    if (canvas.renderMode == RenderMode::WorldSpace) {
        return canvas.GetTransform().LocalToWorldMatrix();
    }
    if (canvas.renderMode == RenderMode::ScreenSpaceCamera) {
        if (const Camera* camera = canvas.WorldCamera()) {
            // A plane `planeDistance` ahead of the camera, sized to fill its view.
            const Transform& eye = camera->GetTransform();
            // Keeps the plane just beyond the near plane, so the camera does not clip it: a near
            // plane of 0.3 gives at least 0.303.
            const float distance = std::max(canvas.planeDistance, camera->nearClipPlane * 1.01f);
            const float halfFov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f;
            // The view is 2 * distance * tan(fov / 2) high at that distance, shared among the
            // canvas units. At distance 100, 60 degrees and 1080 units this is about 115.5 / 1080
            // = 0.107. The lower bound avoids dividing by zero.
            const float unitsPerCanvasUnit = 2.0f * distance * std::tan(halfFov) / std::max(size.y, 1e-6f);
            Mat4 m = glm::translate(Mat4(1.0f), eye.Position()) * glm::toMat4(eye.Rotation());
            // Applied after the rotation, so it moves along the camera's own z axis.
            m = glm::translate(m, Vec3(0.0f, 0.0f, distance));
            m = glm::scale(m, Vec3(unitsPerCanvasUnit));
            // The plane is centred on the view, while local space has the pivot at its origin. For
            // a pivot of (0, 0) and a size of 1920 x 1080 the origin moves by (-960, -540), in
            // canvas units because the scale is already in.
            return glm::translate(m, Vec3((rect.pivot - 0.5f) * size, 0.0f));
        }
    }
    // Overlay (and a camera canvas without a camera): world space is screen pixels.
    const Vec2 screen = Input::ScreenSize();
    // The size was divided by the scale factor, so scaling by it here makes the canvas cover the
    // screen's pixels again.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(rect.pivot * screen, 0.0f));
    return glm::scale(m, Vec3(scale, scale, 1.0f));
}

// Fills in canvas even when it returns false, as for a nested canvas; the callers rely on it being
// set.
bool IsRootCanvasOf(const RectTransform& rect, const Canvas*& canvas) {
    canvas = FindUi<Canvas>(rect.Object());
    return canvas != nullptr && canvas->IsRoot();
}
}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.ReadOnly<Rect>("screenRect", [](const RectTransform& r) { return r.ScreenRect(); });
}

// Parents without a RectTransform are stepped over, so layout continues from the next rect above
// them.
RectTransform* RectTransform::ParentRect() const {
    for (const SceneObject* o = Object().ParentObject(); o != nullptr; o = o->ParentObject()) {
        if (RectTransform* rect = FindUi<RectTransform>(*o)) {
            return rect;
        }
    }
    return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>(true);
}

Vec2 RectTransform::Size(RectLayoutCache* cache) const {
    // Passes are numbered from 1, so the initial stamp of 0 never matches.
    if (cache != nullptr && memo_.sizePass == cache->Pass()) {
        return memo_.size;
    }
    const Canvas* canvas = nullptr;
    Vec2 size = sizeDelta;
    if (IsRootCanvasOf(*this, canvas) && canvas->renderMode != RenderMode::WorldSpace) {
        size = Input::ScreenSize() / canvas->ScaleFactor();
    } else if (const RectTransform* parent = canvas != nullptr && canvas->IsRoot() ? nullptr : ParentRect()) {
        // Anchors 0 to 1 in a parent of 800 x 600 with a sizeDelta of (-20, -20) give 780 x 580.
        // When both anchors coincide the parent's size drops out and sizeDelta is the size.
        size = (anchorMax - anchorMin) * parent->Size(cache) + sizeDelta;
    }
    if (cache != nullptr) {
        memo_.size = size;
        memo_.sizePass = cache->Pass();
    }
    return size;
}

Rect RectTransform::LocalRect(RectLayoutCache* cache) const {
    const Vec2 size = Size(cache);
    // The pivot is the local origin: a width of 100 with pivot 0.25 runs from -25 to 75.
    return Rect{-pivot * size, size};
}

Mat4 RectTransform::LocalToWorld(RectLayoutCache* cache) const {
    if (cache != nullptr && memo_.matrixPass == cache->Pass()) {
        return memo_.matrix;
    }
    const Canvas* canvas = nullptr;
    Mat4 m(1.0f);
    if (IsRootCanvasOf(*this, canvas)) {
        m = RootCanvasMatrix(*canvas, *this, cache);
    } else if (const RectTransform* parent = ParentRect(); parent == nullptr) {
        m = GetTransform().LocalToWorldMatrix();
    } else {
        const Transform& transform = GetTransform();
        // Anchors are fractions of the parent's rect, measured from its lower corner. In a centred
        // parent of 800 x 600, both anchors at (1, 1) put the reference point at (400, 300).
        const Rect parentRect = parent->LocalRect(cache);
        const Vec2 anchorLow = parentRect.position + anchorMin * parentRect.size;
        const Vec2 anchorHigh = parentRect.position + anchorMax * parentRect.size;
        const Vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
        const Vec3 offset = transform.LocalPosition();
        // Translation, then rotation, then scale: the origin lands on the pivot first, so the
        // element turns and grows around it.
        m = glm::translate(parent->LocalToWorld(cache), Vec3(reference + anchoredPosition, 0.0f) + offset);
        m = m * glm::toMat4(transform.LocalRotation());
        m = glm::scale(m, transform.LocalScale());
    }
    if (cache != nullptr) {
        memo_.matrix = m;
        memo_.matrixPass = cache->Pass();
    }
    return m;
}

Vec3 RectTransform::WorldPosition() const {
    return Vec3(LocalToWorld() * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Mat4 m = LocalToWorld();
    const Rect r = LocalRect();
    const Vec2 lo = r.Min();
    const Vec2 hi = r.Max();
    return {Vec3(m * Vec4(lo.x, lo.y, 0.0f, 1.0f)), Vec3(m * Vec4(lo.x, hi.y, 0.0f, 1.0f)),
            Vec3(m * Vec4(hi.x, hi.y, 0.0f, 1.0f)), Vec3(m * Vec4(hi.x, lo.y, 0.0f, 1.0f))};
}

Camera* RectTransform::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    // A nested canvas is seen by its root's camera, so the root is the one asked.
    return canvas != nullptr ? canvas->RootCanvas().WorldCamera() : nullptr;
}

Rect RectTransform::ScreenRect() const {
    const Camera* camera = EventCamera();
    Vec2 lo(0.0f);
    Vec2 hi(0.0f);
    bool first = true;
    for (const Vec3& corner : WorldCorners()) {
        Vec2 screen;
        if (camera != nullptr) {
            const Vec3 projected = camera->WorldToScreenPoint(corner);
            // One corner at or behind the camera makes the whole result empty, since its
            // projection would be meaningless. Written as a negation so that a NaN depth is
            // refused too.
            if (!(projected.z > 0.0f)) {
                return Rect{};
            }
            screen = Vec2(projected);
        } else {
            screen = RectTransformUtility::WorldToScreenPoint(nullptr, corner);
        }
        // The first corner seeds the bounds; starting from the zeros would stretch them to the
        // screen's origin. A rotated element gets the upright box around its corners.
        lo = first ? screen : glm::min(lo, screen);
        hi = first ? screen : glm::max(hi, screen);
        first = false;
    }
    return Rect{lo, hi - lo};
}

}  // namespace engine
