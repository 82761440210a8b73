/*
 * Turns the pointer events of a frame into calls on UI handlers. The constructor hooks Process
 * into the world's frame start, and Process replays the events in order through Press, Move and
 * Release. Press raycasts once and fixes which object holds the press and which receives the drag;
 * Move and Release reuse those choices, kept in press_, drag_ and data_, until Release clears
 * them. Raycasts test graphics from the last drawn to the first. Apart from that, the newest event
 * system also answers taps given by object path.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectLayoutCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiCanvasOrder.h"

namespace engine {

namespace {
// The event system whose world answers the input script's taps.
EventSystem*& TapOwner() {
    static EventSystem* owner = nullptr;
    return owner;
}
// Function-local, so it is constructed on first use and can be set before any event system exists.
EventSystem::TapResolverInstaller& Installer() {
    static EventSystem::TapResolverInstaller installer;
    return installer;
}

// The cast goes sideways from Component to the handler interface, which is not a Component itself,
// so it has to be a dynamic_cast. Null, destroyed or inactive objects count as having no handler.
template <class Handler>
Handler* HandlerOn(SceneObject* object) {
    if (object == nullptr || object->IsDestroyed() || !object->ActiveInHierarchy()) {
        return nullptr;
    }
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get());
            handler != nullptr && component->IsActiveAndEnabled()) {
            return handler;
        }
    }
    return nullptr;
}

// Every active handler of the kind on the object, in component order: two components on one
// object (a stick and a drag panel) both hear the pointer. Collected first, since a handler
// may add components.
template <class Handler, class Call>
void SendTo(SceneObject* object, Call call) {
    if (object == nullptr || object->IsDestroyed() || !object->ActiveInHierarchy()) {
        return;
    }
    std::vector<Handler*> handlers;
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get());
            handler != nullptr && component->IsActiveAndEnabled()) {
            handlers.push_back(handler);
        }
    }
    // Activity was tested while collecting, so a handler disabled by an earlier one in this loop
    // still gets the call.
    for (Handler* handler : handlers) {
        call(*handler);
    }
}

// The first object from `object` up its parents with an active handler of the kind.
template <class Handler>
SceneObject* HandlerObject(SceneObject* object) {
    // Lets a child without handlers pass the event on: a press on a label inside a button climbs
    // to the button. The nearest match wins, and objects above it are not asked.
    for (SceneObject* o = object; o != nullptr; o = o->ParentObject()) {
        if (HandlerOn<Handler>(o) != nullptr) {
            return o;
        }
    }
    return nullptr;
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    // The hook captures this, so the id is kept for the destructor to remove it before the object
    // goes.
    hookId_ = world_.AddPhaseHook(FramePhase::FrameStart, [this](float) { Process(); });
    TapOwner() = this;
    if (Installer()) {
        Installer()([this](std::string_view path) { return TapPoint(path); });
    }
}

EventSystem::~EventSystem() {
    world_.RemovePhaseHook(hookId_);
    // Only the current owner clears the resolver. With A made first and B second, destroying A
    // leaves B's resolver in place; destroying B leaves none installed, and A does not take over
    // again.
    if (TapOwner() == this) {
        TapOwner() = nullptr;
        if (Installer()) {
            Installer()(nullptr);
        }
    }
}

void EventSystem::SetTapResolverInstaller(TapResolverInstaller installer) {
    // Only stores the callback. The constructor is what calls it, so it must be set before the
    // event system that should answer taps is made.
    Installer() = std::move(installer);
}

EventSystem& EventSystem::For(World& world) {
    return world.Plugin<EventSystem>();
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<Hit> hits;
    const std::vector<UiLayer> layers = UiCanvasOrder::Collect(world_);
    // Graphics of one canvas share the rects above them: each is laid out once for the pass.
    RectLayoutCache layout;
    const Camera* rayCamera = nullptr;
    Ray ray = RectTransformUtility::ScreenRay(screenPoint, nullptr);
    bool rayKnown = false;
    // Layers and their graphics come in draw order, so both are walked backwards to put the
    // topmost hit first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // The ray depends only on the camera, so neighbouring layers that share one reuse it.
        if (!rayKnown || layer->camera != rayCamera) {
            rayCamera = layer->camera;
            ray = RectTransformUtility::ScreenRay(screenPoint, rayCamera);
            rayKnown = true;
        }
        for (auto it = layer->graphics.rbegin(); it != layer->graphics.rend(); ++it) {
            Graphic* graphic = *it;
            const RectTransform* rect = graphic->Rect();
            if (!graphic->raycastTarget || rect == nullptr) {
                continue;
            }
            Vec2 local;
            // The ray is brought into the rect's own space, where the pivot is the origin, so
            // rotated and scaled elements are tested against a plain axis-aligned rectangle. When
            // no point is found, local is not read.
            if (RectTransformUtility::RayToLocalPoint(rect->LocalToWorld(&layout), ray, local) &&
                rect->LocalRect(&layout).Contains(local)) {
                hits.push_back(Hit{graphic, &graphic->AsComponent().Object(), layer->camera});
            }
        }
    }
    return hits;
}

std::optional<EventSystem::Hit> EventSystem::RaycastTop(Vec2 screenPoint) const {
    std::vector<Hit> hits = RaycastAll(screenPoint);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

bool EventSystem::IsPointerOverUi() const {
    return RaycastTop(Input::PointerPosition()).has_value();
}

std::optional<Vec2> EventSystem::TapPoint(std::string_view path) const {
    const SceneObject* object = world_.Find(path);
    if (object == nullptr || !object->ActiveInHierarchy() || object->IsDestroyed()) {
        return std::nullopt;
    }
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const Rect screen = rect->ScreenRect();
    // Refuses a rect with no extent on either axis, which includes the empty one ScreenRect gives
    // when a corner is behind the camera. A rect at (100, 50) of size (200, 40) gives (200, 70).
    // Whether another graphic covers that point is not checked.
    if (screen.size.x <= 0.0f && screen.size.y <= 0.0f) {
        return std::nullopt;
    }
    return screen.Center();
}

void EventSystem::Process() {
    // Copy: a handler may feed more input.
    const std::vector<PointerEvent> events = Input::PointerEvents();
    for (const PointerEvent& event : events) {
        switch (event.action) {
            case PointerAction::Press:
                Press(event.position);
                break;
            case PointerAction::Drag:
                Move(event.position);
                break;
            case PointerAction::Release:
                Release(event.position);
                break;
        }
    }
}

void EventSystem::Press(Vec2 position) {
    if (held_) {
        // A press without a release before it: finish the old one first.
        Release(lastPosition_);
    }
    held_ = true;
    // Starts from fresh data, so dragging and delta of the previous press do not leak into this
    // one.
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    lastPosition_ = position;
    const std::optional<Hit> hit = RaycastTop(position);
    // A press on empty space still counts as held, with null targets: the moves and the release
    // that follow then reach no handler.
    SceneObject* over = hit ? hit->object : nullptr;
    data_.pressEventCamera = hit ? hit->camera : nullptr;
    SceneObject* pressed = HandlerObject<IPointerDownHandler>(over);
    // An object that only handles clicks can hold the press too, otherwise its click could never
    // follow. It simply gets no pointer-down call.
    if (pressed == nullptr) {
        pressed = HandlerObject<IPointerClickHandler>(over);
    }
    // Found independently of the press target: for a button inside a drag panel the button holds
    // the press while the panel receives the drag.
    SceneObject* drag = HandlerObject<IDragHandler>(over);
    // Held weakly because the objects may be destroyed before the next event; Move and Release
    // fetch them again and test for null.
    press_ = WeakRef<SceneObject>(pressed);
    drag_ = WeakRef<SceneObject>(drag);
    eligibleForClick_ = pressed != nullptr;
    data_.pointerPress = pressed;
    data_.pointerDrag = drag;
    SendTo<IPointerDownHandler>(pressed,
                                [this](IPointerDownHandler& handler) { handler.OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 position) {
    if (!held_) {
        return;
    }
    // Must come before lastPosition_ is overwritten, or the delta would be zero.
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    SceneObject* drag = drag_.Get();
    // Without a drag target no drag ever starts, so the press stays eligible for a click however
    // far the pointer wanders.
    if (drag == nullptr) {
        return;
    }
    // Measures the straight distance from the press point, not the path travelled. With a
    // threshold of 10 and a press at (100, 100), a move to (106, 108) is exactly 10 and starts
    // nothing; (107, 108) is about 10.6 and does.
    if (!data_.dragging && glm::length(position - data_.pressPosition) > dragThreshold) {
        data_.dragging = true;
        SendTo<IBeginDragHandler>(drag, [this](IBeginDragHandler& handler) { handler.OnBeginDrag(data_); });
        // A drag taken by another object than the press's cancels the press.
        SceneObject* pressed = press_.Get();
        if (pressed != nullptr && pressed != drag) {
            SendTo<IPointerUpHandler>(pressed,
                                      [this](IPointerUpHandler& handler) { handler.OnPointerUp(data_); });
            // Forgetting the press keeps Release from sending a second pointer-up. When one object
            // takes both press and drag, this branch is skipped and a click can still follow the
            // drag.
            press_ = WeakRef<SceneObject>();
            data_.pointerPress = nullptr;
            eligibleForClick_ = false;
        }
    }
    if (data_.dragging) {
        // The move that starts the drag also delivers its first step. The target is fetched again,
        // since the begin handlers may have destroyed it.
        SendTo<IDragHandler>(drag_.Get(), [this](IDragHandler& handler) { handler.OnDrag(data_); });
    }
}

bool EventSystem::ClickLandsOn(SceneObject* pressed, Vec2 position) const {
    // The click goes to the first click handler over the pointer: never to an object without one.
    if (HandlerOn<IPointerClickHandler>(pressed) == nullptr) {
        return false;
    }
    // Raycasts afresh and climbs as Press does, so pressing a button's icon and releasing on its
    // label still clicks: both lead to the same button.
    const std::optional<Hit> hit = RaycastTop(position);
    return HandlerObject<IPointerClickHandler>(hit ? hit->object : nullptr) == pressed;
}

void EventSystem::Release(Vec2 position) {
    if (!held_) {
        return;
    }
    if (position != lastPosition_) {
        // The release point counts as the last move.
        Move(position);
    }
    data_.position = position;
    // Read after the final Move, which may itself have started a drag and dropped the press.
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    SceneObject* pressed = press_.Get();
    SendTo<IPointerUpHandler>(pressed, [this](IPointerUpHandler& handler) { handler.OnPointerUp(data_); });
    // The raycast only when a click may follow: a joystick's release needs none.
    if (eligibleForClick_ && pressed != nullptr && ClickLandsOn(pressed, position)) {
        SendTo<IPointerClickHandler>(
            pressed, [this](IPointerClickHandler& handler) { handler.OnPointerClick(data_); });
    }
    // Handlers hear the release in the order up, click, end of drag, and dragging stays true
    // through all three.
    if (data_.dragging) {
        SendTo<IEndDragHandler>(drag_.Get(), [this](IEndDragHandler& handler) { handler.OnEndDrag(data_); });
    }
    // Cleared last, so the handlers above still see the full state. The positions stay readable
    // through Pointer().
    held_ = false;
    eligibleForClick_ = false;
    press_ = WeakRef<SceneObject>();
    drag_ = WeakRef<SceneObject>();
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
}

}  // namespace engine
