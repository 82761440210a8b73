#pragma once
#include "engine/core/Component.h"
#include "engine/core/InstanceList.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/core/WeakRef.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas (no canvas among its parents) of the screen-space kinds
// covers the screen: its rect is the screen size divided by the scale factor. A world-space
// canvas is placed in the world by its object's Transform and sized by its RectTransform's
// sizeDelta. ScreenSpaceCamera canvases stand `planeDistance` in front of their camera, sized
// to fill its view.
class Canvas : public ComponentOf<Canvas>, public InstanceList<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher is drawn later, on top, and is hit first.
    int sortingOrder = 0;
    // For ScreenSpaceCamera and WorldSpace; when unset the main camera is used.
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;

    // Canvas units per screen pixel inverted: from a CanvasScaler on the same object, else 1;
    // world-space canvases 1.
    float ScaleFactor() const;
    RenderMode GetRenderMode() const { return renderMode; }
    // nullptr for ScreenSpaceOverlay (and when no camera exists).
    Camera* WorldCamera() const;
    // The authored worldCamera while it lives, whatever the mode; nullptr otherwise.
    Camera* AuthoredCamera() const;
    RectTransform* Rect() const;
    // This canvas when it is a root, else the root canvas above it.
    const Canvas& RootCanvas() const;
    bool IsRoot() const;

    // Adds a RectTransform when the object has none, and the world's EventSystem.
    void OnCreate() override;
    void OnEnterWorld() override { Enlist(); }

private:
    mutable Camera* lastCamera_ = nullptr;
    mutable WeakRef<Camera> cameraRef_;
};

}  // namespace engine
