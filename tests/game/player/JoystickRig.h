#pragma once
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FloatingJoystick.h"

namespace stackfort::test {

// A screen-covering floating joystick on an overlay canvas of a 1080 x 1920 screen: its
// background is 200 canvas units wide (radius 100) with an 80-unit handle. `scaleFactor` is
// set through a constant-pixel-size scaler.
struct JoystickRig {
    static constexpr engine::Vec2 kScreen{1080.0f, 1920.0f};
    static constexpr float kRadius = 100.0f;

    explicit JoystickRig(engine::World& world, float scaleFactor = 1.0f, bool insideCanvas = true);
    ~JoystickRig();
    JoystickRig(const JoystickRig&) = delete;
    JoystickRig& operator=(const JoystickRig&) = delete;

    // Calls the handlers as the event system does, at screen points in pixels.
    void Press(engine::Vec2 screenPoint);
    void Drag(engine::Vec2 screenPoint);
    void Release(engine::Vec2 screenPoint);
    // Press at `centre`, then a drag step to centre + input * radius in pixels.
    void Push(engine::Vec2 input, engine::Vec2 centre = {540.0f, 600.0f});

    // Radius of the background in screen pixels.
    float RadiusPixels() const { return kRadius * scale; }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* joystickObject = nullptr;
    FloatingJoystick* joystick = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* handle = nullptr;
    engine::PointerEventData data;
    float scale = 1.0f;
};

}  // namespace stackfort::test
