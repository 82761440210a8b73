/*
 * Builds a floating joystick by hand, with touch area, background and handle nested in that order,
 * and drives it by calling its pointer handlers directly. One PointerEventData lives through a
 * press, its drags and the release, so the calls belong in that order. The constructor does not
 * step the world, which leaves a test free to change the stick's fields before the first step.
 */
#include "tests/game/player/JoystickRig.h"

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace stackfort::test {

namespace {
// With both anchors at one point, size is the whole size; with anchors apart it is added to the
// span between them, so zero makes the touch area match its parent.
engine::RectTransform& Rect(engine::SceneObject& object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                            engine::Vec2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    return rect;
}
}  // namespace

JoystickRig::JoystickRig(engine::World& world, float scaleFactor, bool insideCanvas) : scale(scaleFactor) {
    // Input is global, so what an earlier test left there is cleared before the screen size is
    // set.
    engine::Input::Reset();
    engine::Input::SetScreenSize(kScreen);
    engine::Transform* parent = nullptr;
    // Without a canvas the joystick gets a null parent and canvas stays null.
    if (insideCanvas) {
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto& scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
        scaler.scaleFactor = scaleFactor;
        parent = &canvas->GetTransform();
    }
    // The touch area covers the whole screen; a transparent image takes the presses.
    joystickObject = &world.CreateObject("Joystick", parent);
    Rect(*joystickObject, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    joystickObject->AddComponent<engine::Image>().color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};

    engine::SceneObject& backgroundObject = world.CreateObject("Background", &joystickObject->GetTransform());
    background = &Rect(backgroundObject, {0.0f, 0.0f}, {0.0f, 0.0f}, {2.0f * kRadius, 2.0f * kRadius});
    backgroundObject.AddComponent<engine::Image>().sprite = "Builtin/Circle";
    engine::SceneObject& handleObject = world.CreateObject("Handle", &backgroundObject.GetTransform());
    // Deliberately off-centre: set-up must centre it.
    handle = &Rect(handleObject, {0.0f, 0.0f}, {1.0f, 1.0f}, {80.0f, 80.0f});
    handle->anchoredPosition = {30.0f, -20.0f};
    handleObject.AddComponent<engine::Image>().sprite = "Builtin/Circle";

    joystick = &joystickObject->AddComponent<FloatingJoystick>();
    joystick->background = background;
    joystick->handle = handle;
}

JoystickRig::~JoystickRig() {
    engine::Input::Reset();
}

void JoystickRig::Press(engine::Vec2 screenPoint) {
    // Fresh data drops the delta and the dragging flag of the gesture before.
    data = engine::PointerEventData{};
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    joystick->OnPointerDown(data);
}

void JoystickRig::Drag(engine::Vec2 screenPoint) {
    // Taken before the position is overwritten, or it would come out as zero.
    data.delta = screenPoint - data.position;
    data.position = screenPoint;
    data.dragging = true;
    joystick->OnDrag(data);
}

void JoystickRig::Release(engine::Vec2 screenPoint) {
    data.position = screenPoint;
    joystick->OnPointerUp(data);
}

void JoystickRig::Push(engine::Vec2 input, engine::Vec2 centre) {
    Press(centre);
    // At scale 2 an input of (0.5, 0) moves the finger 0.5 * 200 = 100 pixels to the right. Inputs
    // longer than 1 go past the rim.
    Drag(centre + input * RadiusPixels());
}

}  // namespace stackfort::test
