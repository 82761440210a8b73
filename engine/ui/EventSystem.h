#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Camera;
class Graphic;
class SceneObject;
class World;

// Routes the frame's pointer events (Input::PointerEvents) to the UI of one world. It runs in
// the world's FrameStart phase: after the frame's pending starts, before the fixed steps and
// the components' OnUpdate.
//
// A press goes to the topmost raycast-target graphic under the pointer (canvases in draw
// order: world-space far to near, then screen-space by sortingOrder, overlay last; inside a
// canvas later in hierarchy order is on top; inactive objects and disabled components are
// skipped), and from there up the parents to the first object with a matching handler.
// A drag starts once the pointer has moved more than dragThreshold pixels from the press
// point; every later move is a drag step; the release ends the drag and goes to the press's
// handler wherever the pointer is; a click follows when the release is over the object that
// took the press.
//
// Made for a world on first use (every Canvas asks for it); while it lives it resolves the
// input script's taps by object path, through the installer the runner sets
// (InputScript::SetTapResolver): the newest event system installs its resolver, and removes
// it (installs an empty one) when its world goes.
class EventSystem {
public:
    using TapResolver = std::function<std::optional<Vec2>(std::string_view path)>;
    using TapResolverInstaller = std::function<void(TapResolver)>;
    static void SetTapResolverInstaller(TapResolverInstaller installer);

    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& For(World& world);

    float dragThreshold = 10.0f;

    // Processes this frame's pointer events; the frame hook calls it.
    void Process();

    struct Hit {
        Graphic* graphic = nullptr;
        SceneObject* object = nullptr;
        // The camera of the graphic's canvas (nullptr for an overlay canvas).
        const Camera* camera = nullptr;
    };
    // Every raycast target under the screen point, topmost first.
    std::vector<Hit> RaycastAll(Vec2 screenPoint) const;
    std::optional<Hit> RaycastTop(Vec2 screenPoint) const;
    // True while the pointer is over a raycast target.
    bool IsPointerOverUi() const;
    // The centre of the screen rect of the active object at `path` that has a RectTransform.
    std::optional<Vec2> TapPoint(std::string_view path) const;
    // The pointer's current state (pointerPress is null while nothing is held).
    const PointerEventData& Pointer() const { return data_; }

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    // Whether a release at `position` is over the object that took the press.
    bool ClickLandsOn(SceneObject* pressed, Vec2 position) const;

    World& world_;
    int hookId_ = 0;
    PointerEventData data_;
    WeakRef<SceneObject> press_;
    WeakRef<SceneObject> drag_;
    bool held_ = false;
    bool eligibleForClick_ = false;
    Vec2 lastPosition_{0.0f};
};

}  // namespace engine
