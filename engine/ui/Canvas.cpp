/*
 * Answers where a canvas stands in its tree, how it is scaled and which camera it uses. The root,
 * scale and camera are worked out on each call, so reparenting or changed settings take effect at
 * once. Only the weak reference to the authored camera is cached, and const methods refresh it.
 * OnCreate supplies the RectTransform that Rect looks up.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLookup.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("planeDistance", &Canvas::planeDistance);
    t.ReadOnly<float>("scaleFactor", [](const Canvas& c) { return c.ScaleFactor(); });
}

bool Canvas::IsRoot() const {
    const SceneObject* parent = Object().ParentObject();
    for (const SceneObject* o = parent; o != nullptr; o = o->ParentObject()) {
        if (FindUi<Canvas>(*o) != nullptr) {
            return false;
        }
    }
    return true;
}

// Unlike IsRoot, this does not stop at the first canvas above: each one found replaces the last,
// so the topmost wins. For C inside B inside A, `root` goes from C to B to A.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = Object().ParentObject(); o != nullptr; o = o->ParentObject()) {
        if (const Canvas* c = FindUi<Canvas>(*o)) {
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    // The root decides for the whole tree; the render mode and scaler of a nested canvas have no
    // effect on the scale.
    if (root.renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    if (const CanvasScaler* scaler = FindUi<CanvasScaler>(root.Object())) {
        return scaler->ScaleFactor();
    }
    return 1.0f;
}

Camera* Canvas::AuthoredCamera() const {
    // The authored pointer is only read when it changes, so a deleted camera reads as unset.
    if (worldCamera != lastCamera_) {
        lastCamera_ = worldCamera;
        cameraRef_ = WeakRef<Camera>(worldCamera);
    }
    Camera* camera = cameraRef_.Get();
    // A camera already marked destroyed but still reachable through the reference also counts as
    // gone.
    return camera != nullptr && !camera->IsDestroyed() ? camera : nullptr;
}

Camera* Canvas::WorldCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    Camera* camera = AuthoredCamera();
    // A deleted authored camera falls back to the main one, just like an unset one.
    return camera != nullptr ? camera : Camera::Main();
}

RectTransform* Canvas::Rect() const {
    return FindUi<RectTransform>(Object());
}

void Canvas::OnCreate() {
    if (GetComponent<RectTransform>() == nullptr) {
        Object().AddComponent<RectTransform>();
    }
    if (World* world = Object().GetWorld()) {
        EventSystem::For(*world);
    }
}

}  // namespace engine
