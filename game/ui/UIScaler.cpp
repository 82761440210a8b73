/*
 * Sets the canvas reference size when the component is created, using the screen's height divided
 * by its width. ReferenceFor is a plain table of limits, and ScreenResolutionArranger supplies the
 * ratio and stores the result in the CanvasScaler.
 */
#include "game/ui/UIScaler.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/CanvasScaler.h"

namespace stackfort {

UIScaler* UIScaler::instance = nullptr;

void UIScaler::OnCreate() {
    instance = this;
    ScreenResolutionArranger();
}

void UIScaler::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

engine::Vec2 UIScaler::ReferenceFor(float aspect, engine::Vec2 authored) {
    // Limits are exclusive and must stay in rising order, since the first match wins. A 1080 by
    // 1920 screen has ratio 1.78 and gets 1404 by 2496, while exactly 1.8 falls to the next entry.
    if (aspect < 1.35f) {
        return {2048.0f, 2732.0f};
    }
    if (aspect < 1.62f) {
        return {1920.0f, 3072.0f};
    }
    if (aspect < 1.8f) {
        return {1404.0f, 2496.0f};
    }
    if (aspect < 2.2f) {
        return {1242.0f, 2688.0f};
    }
    return authored;
}

void UIScaler::ScreenResolutionArranger() {
    auto* scaler = Object().GetComponent<engine::CanvasScaler>();
    if (scaler == nullptr) {
        engine::Log::Error(Object().Path() + ": UIScaler needs a CanvasScaler on the same object");
        return;
    }
    const engine::Vec2 screen = engine::Input::ScreenSize();
    // Without a usable size there is no ratio, and a zero width would be a division by zero, so
    // the scaler keeps its value.
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    scaler->referenceResolution = ReferenceFor(screen.y / screen.x, scaler->referenceResolution);
}

}  // namespace stackfort
