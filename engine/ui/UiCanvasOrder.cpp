#include "engine/ui/UiCanvasOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLookup.h"

namespace engine {

namespace {
// Camera::Main() looks through the world; ask it once per collection.
struct MainCamera {
    bool known = false;
    Camera* camera = nullptr;
    Camera* Get() {
        if (!known) {
            camera = Camera::Main();
            known = true;
        }
        return camera;
    }
};

// The object's enabled graphics with a rect, in component order (the cheap test first).
void AddGraphics(const SceneObject& object, UiLayer& layer) {
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) {
            continue;
        }
        if (Graphic* graphic = Graphic::Of(*component); graphic != nullptr && graphic->Rect() != nullptr) {
            layer.graphics.push_back(graphic);
        }
    }
}

void Visit(const SceneObject& object, UiLayer* layer, std::vector<UiLayer>& layers, MainCamera& main) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const Canvas* canvas = FindUi<Canvas>(object)) {
        if (!canvas->Enabled()) {
            return;
        }
        if (layer == nullptr) {
            UiLayer fresh;
            fresh.canvas = const_cast<Canvas*>(canvas);
            if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
                Camera* authored = canvas->AuthoredCamera();
                fresh.camera = authored != nullptr ? authored : main.Get();
            }
            layers.push_back(std::move(fresh));
            // Index, not pointer: later canvases may grow the list.
            const std::size_t index = layers.size() - 1;
            AddGraphics(object, layers[index]);
            for (std::size_t i = 0; i < object.ChildCount(); ++i) {
                // No root canvas can start below this one, so the list does not grow meanwhile.
                Visit(object.Child(i), &layers[index], layers, main);
            }
            return;
        }
    }
    if (layer != nullptr) {
        AddGraphics(object, *layer);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i), layer, layers, main);
    }
}

int Group(RenderMode mode, const Camera* camera) {
    if (mode == RenderMode::WorldSpace) {
        return 0;
    }
    return mode == RenderMode::ScreenSpaceCamera && camera != nullptr ? 1 : 2;
}
}  // namespace

std::vector<UiLayer> UiCanvasOrder::Collect(const World& world) {
    std::vector<UiLayer> layers;
    MainCamera main;
    // The root canvases in hierarchy order, found from the few canvases there are instead of a
    // walk through the whole world: each is where a depth-first walk would open its layer.
    std::vector<std::pair<std::vector<std::size_t>, const SceneObject*>> roots;
    Canvas::ForEach([&](const Canvas& canvas) {
        if (!canvas.IsAttached()) {
            return;
        }
        const SceneObject& object = canvas.Object();
        if (object.GetWorld() == &world && object.ActiveInHierarchy() && FindUi<Canvas>(object) == &canvas &&
            canvas.IsRoot()) {
            roots.emplace_back(HierarchyOrder::KeyOf(object), &object);
        }
    });
    std::sort(roots.begin(), roots.end());
    for (const auto& root : roots) {
        Visit(*root.second, nullptr, layers, main);
    }
    const Camera* poseOf = nullptr;
    Vec3 eye(0.0f);
    Vec3 forward(0.0f);
    for (UiLayer& layer : layers) {
        if (layer.canvas->renderMode == RenderMode::WorldSpace && layer.camera != nullptr) {
            if (layer.camera != poseOf) {
                poseOf = layer.camera;
                eye = poseOf->GetTransform().Position();
                forward = poseOf->GetTransform().Forward();
            }
            // The canvas's pivot is the origin of its local space.
            const Vec3 pivot = layer.canvas->GetTransform().Position();
            layer.depth = glm::dot(pivot - eye, forward);
        }
    }
    std::stable_sort(layers.begin(), layers.end(), [](const UiLayer& a, const UiLayer& b) {
        const int groupA = Group(a.canvas->renderMode, a.camera);
        const int groupB = Group(b.canvas->renderMode, b.camera);
        if (groupA != groupB) {
            return groupA < groupB;
        }
        if (groupA == 0 && a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return layers;
}

}  // namespace engine
